#include "hosts/terminal/text_overlay.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include "common/screen_size.h"

namespace vrk::hosts {
namespace {

constexpr uint32_t Width = ScreenWidth;
constexpr uint32_t Height = ScreenHeight;
constexpr uint32_t Pitch = GlyphPitch;
constexpr uint32_t BandHeight = 16;  // pixel rows of a character row in the stretched picture
// Beyond its box, a character takes the column before it and its shadow's place after and below.
constexpr uint32_t ShadowRoom = 2;

struct Box {
  uint32_t left, top, right, bottom;  // exclusive right and bottom
};

// Where character `i` of `run` and its shadow lie.
Box CharacterBox(const TextRun& run, size_t i) {
  const uint32_t x = run.x + static_cast<uint32_t>(i) * Pitch;
  return {x == 0 ? 0 : x - 1, run.y, std::min(Width, x + GlyphWidth + ShadowRoom),
          std::min(Height, run.y + GlyphHeight + ShadowRoom)};
}

// The colour most of `box` has besides the text's own.
uint8_t Background(std::span<const uint8_t> screen, const Box& box, uint8_t colour) {
  std::array<uint16_t, 256> count{};
  for (uint32_t y = box.top; y < box.bottom; ++y) {
    for (uint32_t x = box.left; x < box.right; ++x) ++count[screen[y * Width + x]];
  }
  count[colour] = 0;
  return static_cast<uint8_t>(std::max_element(count.begin(), count.end()) - count.begin());
}

void Fill(std::vector<uint8_t>& screen, const Box& box, uint8_t colour) {
  for (uint32_t y = box.top; y < box.bottom; ++y) {
    std::memset(&screen[y * Width + box.left], colour, box.right - box.left);
  }
}

// Gaps between the lines of text share the rows the lines leave, each as many as its height
// earns (the largest remainders round up).
std::vector<uint32_t> ShareRows(const std::vector<uint32_t>& heights, uint32_t rows) {
  uint32_t total = 0;
  for (const uint32_t height : heights) total += height;
  std::vector<uint32_t> share(heights.size());
  if (total == 0) return share;
  std::vector<std::pair<uint64_t, size_t>> remainders;
  uint32_t given = 0;
  for (size_t i = 0; i < heights.size(); ++i) {
    const uint64_t exact = uint64_t{heights[i]} * rows;
    share[i] = static_cast<uint32_t>(exact / total);
    given += share[i];
    remainders.emplace_back(exact % total, i);
  }
  std::sort(remainders.begin(), remainders.end(), std::greater<>());
  for (size_t i = 0; given < rows; ++i, ++given) ++share[remainders[i].second];
  return share;
}

// Text rows: the lines' tops in order, a row each, and the screen between them in the rows left.
std::vector<std::pair<uint32_t, uint32_t>> TextBands(const std::vector<uint32_t>& lines,
                                                     uint32_t rows,
                                                     std::map<uint32_t, uint32_t>& rowOfLine) {
  std::vector<std::pair<uint32_t, uint32_t>> gaps;
  uint32_t from = 0;
  for (const uint32_t top : lines) {
    gaps.emplace_back(from, std::max(from, top));
    from = std::max(from, top + GlyphHeight);
  }
  gaps.emplace_back(std::min(from, Height), Height);
  std::vector<uint32_t> heights;
  for (const auto& [top, bottom] : gaps) heights.push_back(bottom - top);
  const std::vector<uint32_t> share =
      ShareRows(heights, rows - static_cast<uint32_t>(lines.size()));

  std::vector<std::pair<uint32_t, uint32_t>> bands;
  for (size_t g = 0; g < gaps.size(); ++g) {
    const auto [top, bottom] = gaps[g];
    for (uint32_t r = 0; r < share[g]; ++r) {
      bands.emplace_back(top + (bottom - top) * r / share[g],
                         std::max(top + (bottom - top) * (r + 1) / share[g],
                                  top + (bottom - top) * r / share[g] + 1));
    }
    if (g < lines.size()) {
      rowOfLine[lines[g]] = static_cast<uint32_t>(bands.size());
      bands.emplace_back(lines[g], lines[g] + GlyphHeight);
    }
  }
  return bands;
}

// Where the picture's rows come from and which row each line of text (by its top) goes to.
std::map<uint32_t, uint32_t> PlaceRows(const std::vector<uint32_t>& lines,
                                       const PictureLayout& layout, TextPicture& picture) {
  std::map<uint32_t, uint32_t> rowOfLine;
  if (layout.textRows) {
    picture.bands = TextBands(lines, layout.rows, rowOfLine);
    return rowOfLine;
  }
  for (uint32_t r = 0; r < layout.rows; ++r) {
    picture.bands.emplace_back(r * Height / layout.rows, (r + 1) * Height / layout.rows);
  }
  for (const uint32_t top : lines) rowOfLine[top] = (top + GlyphHeight / 2) * layout.rows / Height;
  return rowOfLine;
}

// The runs of one line and one grid of character positions as one text, a colour a character:
// a character of one run stands in a blank of another.
std::pair<TextRun, std::vector<uint8_t>> Merge(const std::vector<const TextRun*>& runs) {
  const TextRun& first = *runs.front();  // the runs are ordered by x
  TextRun merged{first.x, first.y, first.colour, {}};
  std::vector<uint8_t> colours;
  for (const TextRun* run : runs) {
    const size_t offset = (run->x - first.x) / Pitch;
    merged.text.resize(std::max(merged.text.size(), offset + run->text.size()), U' ');
    colours.resize(merged.text.size(), run->colour);
    for (size_t i = 0; i < run->text.size(); ++i) {
      if (run->text[i] == U' ') continue;
      merged.text[offset + i] = run->text[i];
      colours[offset + i] = run->colour;
    }
  }
  return {merged, colours};
}

}  // namespace

TextPicture PlaceText(std::span<const uint8_t> screen, const std::vector<TextRun>& runs,
                      const PictureLayout& layout) {
  TextPicture picture;
  picture.screen.assign(screen.begin(), screen.end());

  std::vector<uint32_t> lines;
  for (const TextRun& run : runs) lines.push_back(run.y);
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  // Lines that find no row are left in the picture.
  if (layout.textRows && lines.size() > layout.rows) lines.resize(layout.rows);
  std::map<uint32_t, uint32_t> rowOfLine = PlaceRows(lines, layout, picture);

  std::map<std::pair<uint32_t, uint32_t>, std::vector<const TextRun*>> grids;
  for (const TextRun& run : runs) {
    if (rowOfLine.contains(run.y)) grids[{run.y, run.x % Pitch}].push_back(&run);
  }
  for (const auto& [line, gridRuns] : grids) {
    const auto [merged, colours] = Merge(gridRuns);
    CellText cells;
    cells.row = rowOfLine[merged.y];
    cells.column = (merged.x + Pitch / 2) * layout.columns / Width;
    for (size_t i = 0; i < merged.text.size(); ++i) {
      const Box box = CharacterBox(merged, i);
      const uint8_t background = Background(screen, box, colours[i]);
      // The picture under the text shows the background only.
      if (merged.text[i] != U' ') Fill(picture.screen, box, background);
      if (cells.column + i >= layout.columns) continue;
      cells.text += merged.text[i];
      cells.colours.push_back(colours[i]);
      cells.backgrounds.push_back(background);
    }
    if (!cells.text.empty()) picture.text.push_back(std::move(cells));
  }
  return picture;
}

std::vector<uint8_t> StretchBands(std::span<const uint8_t> rgba,
                                  const std::vector<std::pair<uint32_t, uint32_t>>& bands) {
  constexpr size_t RowBytes = Width * 4;
  std::vector<uint8_t> stretched(bands.size() * BandHeight * RowBytes);
  for (size_t r = 0; r < bands.size(); ++r) {
    const auto [top, bottom] = bands[r];
    for (uint32_t j = 0; j < BandHeight; ++j) {
      const uint32_t source = top + (bottom - top) * j / BandHeight;
      std::memcpy(&stretched[(r * BandHeight + j) * RowBytes], &rgba[source * RowBytes], RowBytes);
    }
  }
  return stretched;
}

}  // namespace vrk::hosts
