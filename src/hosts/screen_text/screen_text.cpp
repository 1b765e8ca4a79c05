#include "hosts/screen_text/screen_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "common/screen_size.h"
#include "common/utf8.h"
#include "hosts/screen_text/eight_pixels.h"

namespace vrk::hosts {
namespace {

constexpr uint32_t Width = ScreenWidth;
constexpr uint32_t Height = ScreenHeight;
constexpr uint32_t Pitch = GlyphPitch;
// Entries of one column stand at most this far apart, top to top.
constexpr uint32_t MaxEntrySpacing = 3 * GlyphHeight;

struct Region {
  uint8_t colour = 0;
  uint32_t left = Width, top = Height, right = 0, bottom = 0;

  bool Inside(const Region& other) const {
    return left >= other.left && right <= other.right && top >= other.top &&
           bottom <= other.bottom &&
           !(left == other.left && right == other.right && top == other.top &&
             bottom == other.bottom);
  }
};

// The regions of one colour (pixels joined by their sides) that runs are drawn on, each found once
// by filling it span by span from a pixel beside a run. A span is the longest run of one colour on
// a row; it is looked at eight pixels at a time, so a plain area costs little more than a step a
// row, and only the regions asked for are looked at.
class RegionMap {
 public:
  explicit RegionMap(std::span<const uint8_t> screen) : screen(screen), labels(screen.size(), 0) {}

  // The region that holds the pixel at `at`.
  size_t RegionAt(uint32_t at) {
    const uint32_t start = SpanStart(at);
    if (labels[start] == 0) Fill(start);
    return labels[start] - 1;
  }
  const Region& operator[](size_t index) const { return regions[index]; }

 private:
  // The first pixel of the span that holds `at`.
  uint32_t SpanStart(uint32_t at) const {
    const uint32_t rowStart = at - at % Width;
    const uint64_t same = EachByte * screen[at];
    while (at >= rowStart + 8) {
      if (const uint64_t differs = EightPixels(&screen[at - 8]) ^ same; differs != 0) {
        return at - static_cast<uint32_t>(std::countl_zero(differs)) / 8;
      }
      at -= 8;
    }
    while (at > rowStart && screen[at - 1] == screen[at]) --at;
    return at;
  }

  // One past the last pixel of the span that holds `at`.
  uint32_t SpanEnd(uint32_t at) const {
    const uint32_t rowEnd = at - at % Width + Width;
    const uint8_t colour = screen[at];
    const uint64_t same = EachByte * colour;
    // Plain areas in strides of 32 pixels, then 8 at a time.
    while (at + 32 <= rowEnd &&
           ((EightPixels(&screen[at]) ^ same) | (EightPixels(&screen[at + 8]) ^ same) |
            (EightPixels(&screen[at + 16]) ^ same) | (EightPixels(&screen[at + 24]) ^ same)) == 0) {
      at += 32;
    }
    for (; at + 8 <= rowEnd; at += 8) {
      if (const uint64_t differs = EightPixels(&screen[at]) ^ same; differs != 0) {
        return at + static_cast<uint32_t>(std::countr_zero(differs)) / 8;
      }
    }
    while (at < rowEnd && screen[at] == colour) ++at;
    return at;
  }

  // The first pixel of `colour` from `at` up to `end`, or `end`.
  uint32_t Find(uint32_t at, uint32_t end, uint8_t colour) const {
    const uint64_t same = EachByte * colour;
    for (; at + 8 <= end; at += 8) {
      const uint64_t v = EightPixels(&screen[at]) ^ same;
      // The lowest flagged byte is the first equal one; bytes above it may be flagged wrongly.
      if (const uint64_t equal = (v - EachByte) & ~v & HighBits; equal != 0) {
        return at + static_cast<uint32_t>(std::countr_zero(equal)) / 8;
      }
    }
    while (at < end && screen[at] != colour) ++at;
    return at;
  }

  // A scan-line fill: each span is labelled at its first pixel, then the rows above and below it
  // are looked at for spans of the colour that touch it.
  void Fill(uint32_t start) {
    Region region{.colour = screen[start]};
    const auto label = static_cast<uint16_t>(regions.size() + 1);
    std::vector<std::pair<uint32_t, uint32_t>> pending = {{start, SpanEnd(start)}};  // spans
    labels[start] = label;
    while (!pending.empty()) {
      const auto [first, last] = pending.back();
      pending.pop_back();
      const uint32_t y = first / Width;
      const uint32_t left = first % Width;
      const uint32_t right = last - 1 - y * Width;
      region.left = std::min(region.left, left);
      region.right = std::max(region.right, right);
      region.top = std::min(region.top, y);
      region.bottom = std::max(region.bottom, y);
      for (const int32_t dy : {-1, 1}) {
        const int64_t row = int64_t{y} + dy;
        if (row < 0 || row >= int64_t{Height}) continue;
        const auto rowStart = static_cast<uint32_t>(row) * Width;
        const uint32_t end = rowStart + right + 1;
        for (uint32_t at = Find(rowStart + left, end, region.colour); at < end;) {
          const uint32_t spanStart = SpanStart(at);
          const uint32_t spanEnd = SpanEnd(at);
          if (labels[spanStart] == 0) {
            labels[spanStart] = label;
            pending.emplace_back(spanStart, spanEnd);
          }
          at = Find(spanEnd, end, region.colour);
        }
      }
    }
    regions.push_back(region);
  }

  std::span<const uint8_t> screen;
  std::vector<uint16_t> labels;  // per span, at its first pixel: 0 not filled yet, else region + 1
  std::vector<Region> regions;
};

uint32_t RunRight(const TextRun& run) {
  return run.x + static_cast<uint32_t>(run.text.size()) * Pitch - 1;
}

// The colour a run is drawn on: the most common one in its box besides its own.
uint8_t Background(std::span<const uint8_t> screen, const TextRun& run) {
  std::array<uint32_t, 256> counts{};
  const uint32_t right = std::min(RunRight(run), Width - 1);
  for (uint32_t y = run.y; y < std::min(run.y + GlyphHeight, Height); ++y) {
    for (uint32_t x = run.x; x <= right; ++x) ++counts[screen[y * Width + x]];
  }
  counts[run.colour] = 0;
  return static_cast<uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// A pixel of the run's background that lies outside its glyphs (a glyph's enclosed counters are
// regions of their own): on the row above the run, else the column left of it. Shadows fall to
// the right and below, never there.
std::optional<uint32_t> BesideRun(std::span<const uint8_t> screen, const TextRun& run,
                                  uint8_t background) {
  if (run.y > 0) {
    const uint32_t row = (run.y - 1) * Width;
    for (uint32_t x = run.x; x <= std::min(RunRight(run), Width - 1); ++x) {
      if (screen[row + x] == background) return row + x;
    }
  }
  if (run.x > 0) {
    for (uint32_t y = run.y; y < std::min(run.y + GlyphHeight, Height); ++y) {
      if (screen[y * Width + run.x - 1] == background) return y * Width + run.x - 1;
    }
  }
  return std::nullopt;
}

// The runs of one group on one pixel row, joined on the character grid of the first.
TextLine JoinRow(std::vector<const TextRun*> row) {
  std::sort(row.begin(), row.end(), [](const TextRun* a, const TextRun* b) { return a->x < b->x; });
  TextLine line;
  line.x = row.front()->x;
  line.y = row.front()->y;
  for (const TextRun* run : row) {
    const size_t column = (run->x - line.x + Pitch / 2) / Pitch;
    if (line.text.size() < column) line.text.resize(column, U' ');
    // Runs in two colours may share cells (one's blanks are the other's characters): a cell
    // keeps the character that is not a blank.
    for (size_t i = 0; i < run->text.size(); ++i) {
      if (column + i >= line.text.size()) {
        line.text.push_back(run->text[i]);
      } else if (line.text[column + i] == U' ') {
        line.text[column + i] = run->text[i];
      }
    }
  }
  return line;
}

struct Gathered {
  Region region;
  std::vector<const TextRun*> runs;
};

std::vector<TextLine> Lines(std::vector<const TextRun*> runs) {
  std::sort(runs.begin(), runs.end(), [](const TextRun* a, const TextRun* b) {
    return std::tie(a->y, a->x) < std::tie(b->y, b->x);
  });
  std::vector<TextLine> lines;
  for (size_t i = 0; i < runs.size();) {
    size_t end = i;
    while (end < runs.size() && runs[end]->y == runs[i]->y) ++end;
    lines.push_back(JoinRow({runs.begin() + i, runs.begin() + end}));
    i = end;
  }
  const uint32_t left =
      std::min_element(lines.begin(), lines.end(), [](const TextLine& a, const TextLine& b) {
        return a.x < b.x;
      })->x;
  for (TextLine& line : lines) line.indent = (line.x - left + Pitch / 2) / Pitch;
  return lines;
}

// A group of one entry, on a box inside another group's region, written like that group's
// entries (same column, same colour) and close to one of them: the chosen entry of that column.
bool ChosenEntryOf(const Gathered& entry, const Gathered& column) {
  if (entry.runs.size() != 1 || !entry.region.Inside(column.region)) return false;
  const TextRun& chosen = *entry.runs.front();
  return std::any_of(column.runs.begin(), column.runs.end(), [&chosen](const TextRun* run) {
    const uint32_t distance = run->y > chosen.y ? run->y - chosen.y : chosen.y - run->y;
    return run->x == chosen.x && run->colour == chosen.colour && distance <= MaxEntrySpacing;
  });
}

TextGroup MakeGroup(const Gathered& gathered, const TextRun* chosen) {
  TextGroup group;
  group.background = gathered.region.colour;
  group.left = gathered.region.left;
  group.top = gathered.region.top;
  group.right = gathered.region.right;
  group.bottom = gathered.region.bottom;
  std::vector<const TextRun*> runs = gathered.runs;
  if (chosen) runs.push_back(chosen);
  group.lines = Lines(runs);
  if (chosen) {
    group.list = true;
    for (TextLine& line : group.lines) line.chosen = line.y == chosen->y && line.x == chosen->x;
  }
  return group;
}

}  // namespace

ScreenText GroupText(std::span<const uint8_t> screen, const std::vector<TextRun>& runs) {
  RegionMap regions(screen);
  std::map<size_t, Gathered> byRegion;
  std::vector<const TextRun*> unplaced;  // drawn where no pixel of its background shows beside it
  for (const TextRun& run : runs) {
    const uint8_t background = Background(screen, run);
    const std::optional<uint32_t> seed = BesideRun(screen, run, background);
    if (!seed) {
      unplaced.push_back(&run);
      continue;
    }
    const size_t region = regions.RegionAt(*seed);
    byRegion[region].region = regions[region];
    byRegion[region].runs.push_back(&run);
  }

  std::vector<Gathered> gathered;
  for (auto& [index, group] : byRegion) gathered.push_back(std::move(group));
  for (const TextRun* run : unplaced) {
    gathered.push_back({.region = {.colour = Background(screen, *run),
                                   .left = run->x,
                                   .top = run->y,
                                   .right = RunRight(*run),
                                   .bottom = run->y + GlyphHeight - 1},
                        .runs = {run}});
  }

  ScreenText text;
  std::vector<bool> merged(gathered.size(), false);
  for (size_t i = 0; i < gathered.size(); ++i) {
    for (size_t j = 0; j < gathered.size() && !merged[i]; ++j) {
      if (j != i && ChosenEntryOf(gathered[i], gathered[j])) merged[i] = true;
    }
  }
  for (size_t j = 0; j < gathered.size(); ++j) {
    if (merged[j]) continue;
    const TextRun* chosen = nullptr;
    for (size_t i = 0; i < gathered.size(); ++i) {
      if (merged[i] && ChosenEntryOf(gathered[i], gathered[j])) chosen = gathered[i].runs.front();
    }
    text.push_back(MakeGroup(gathered[j], chosen));
  }
  std::sort(text.begin(), text.end(), [](const TextGroup& a, const TextGroup& b) {
    return std::tie(a.top, a.left) < std::tie(b.top, b.left);
  });
  return text;
}

std::vector<TextLine> ChangedLines(const ScreenText& before, const ScreenText& now) {
  std::vector<TextLine> changed;
  for (const TextGroup& group : now) {
    const auto old = std::find_if(before.begin(), before.end(), [&group](const TextGroup& g) {
      return std::tie(g.background, g.left, g.top, g.right, g.bottom) ==
             std::tie(group.background, group.left, group.top, group.right, group.bottom);
    });
    for (const TextLine& line : group.lines) {
      // An entry that only lost the choice is not news: the entry that took it is.
      const bool heard =
          old != before.end() &&
          std::any_of(old->lines.begin(), old->lines.end(), [&line](const TextLine& was) {
            return was.x == line.x && was.y == line.y && was.text == line.text &&
                   (was.chosen == line.chosen || !line.chosen);
          });
      if (!heard) changed.push_back(line);
    }
  }
  return changed;
}

std::string PlainLine(const TextLine& line, bool inList) {
  std::string plain = inList ? (line.chosen ? "> " : "  ") : "";
  plain.append(line.indent, ' ');
  for (const char32_t c : line.text) AppendUtf8(plain, c);
  return plain;
}

std::string PlainText(const ScreenText& text) {
  std::string plain;
  for (const TextGroup& group : text) {
    if (!plain.empty()) plain += '\n';
    for (const TextLine& line : group.lines) plain += PlainLine(line, group.list) + '\n';
  }
  return plain;
}

}  // namespace vrk::hosts
