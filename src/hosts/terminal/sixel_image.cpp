#include "hosts/terminal/sixel_image.h"

#include <array>
#include <bitset>

#include "common/screen_size.h"

namespace vrk::hosts {
namespace {

constexpr uint32_t SixelRows = 6;
constexpr char FirstSixel = '?';  // no pixel set; '?' + 63 is all six
// Repeating a sixel this many times or more is shorter as a repeat count ("!n").
constexpr uint32_t ShortestRepeat = 4;

uint32_t Percent(uint8_t level) {
  return (uint32_t{level} * 100 + 127) / 255;
}

void AppendRun(std::string& out, char sixel, uint32_t count) {
  if (count >= ShortestRepeat) {
    out += '!' + std::to_string(count) + sixel;
  } else {
    out.append(count, sixel);
  }
}

// One colour's sixels across a band, run-length coded, without the empty ones at its end.
void AppendColourRow(std::string& out, std::span<const char> sixels) {
  size_t end = sixels.size();
  while (end > 0 && sixels[end - 1] == FirstSixel) --end;
  for (size_t x = 0; x < end;) {
    size_t run = x + 1;
    while (run < end && sixels[run] == sixels[x]) ++run;
    AppendRun(out, sixels[x], static_cast<uint32_t>(run - x));
    x = run;
  }
}

}  // namespace

std::string SixelImage(const IndexedPicture& picture, const Palette& colours, ScreenRows rows) {
  const uint32_t width = picture.width;
  const uint32_t height = rows.end - rows.first;
  const std::span<const uint8_t> pixels =
      picture.pixels.subspan(size_t{rows.first} * width, size_t{height} * width);
  // Pixels not drawn keep what they showed (P2 = 1), and the size is given (raster attributes).
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  std::bitset<DacEntries> used;
  for (const uint8_t index : pixels) used.set(index);
  for (uint32_t i = 0; i < DacEntries; ++i) {
    if (!used[i]) continue;
    const Rgb& colour = colours[i];
    out += '#' + std::to_string(i) + ";2;" + std::to_string(Percent(colour[0])) + ";" +
           std::to_string(Percent(colour[1])) + ";" + std::to_string(Percent(colour[2]));
  }
  std::vector<char> sixels(width);
  for (uint32_t top = 0; top < height; top += SixelRows) {
    const uint32_t bandRows = std::min(SixelRows, height - top);
    std::bitset<DacEntries> inBand;
    for (size_t i = size_t{top} * width; i < size_t{top + bandRows} * width; ++i) {
      inBand.set(pixels[i]);
    }
    bool firstColour = true;
    for (uint32_t colour = 0; colour < DacEntries; ++colour) {
      if (!inBand[colour]) continue;
      std::fill(sixels.begin(), sixels.end(), FirstSixel);
      for (uint32_t row = 0; row < bandRows; ++row) {
        const uint8_t* line = &pixels[size_t{top + row} * width];
        for (uint32_t x = 0; x < width; ++x) {
          if (line[x] == colour) sixels[x] = static_cast<char>(sixels[x] + (1 << row));
        }
      }
      out += firstColour ? "#" : "$#";
      out += std::to_string(colour);
      AppendColourRow(out, sixels);
      firstColour = false;
    }
    if (top + SixelRows < height) out += '-';
  }
  return out + "\x1b\\";
}

ScreenRows SixelBand(ScreenRows changed, uint32_t cellHeight, uint32_t height) {
  const auto cover = [&](uint32_t first) {
    const uint32_t sixels = (changed.end - first + SixelRows - 1) / SixelRows;
    return ScreenRows{first, first + sixels * SixelRows};
  };
  ScreenRows band = cover(changed.first / cellHeight * cellHeight);
  // A band that would reach below the picture starts a cell higher, until its sixels fit; a
  // picture that is not whole sixels tall ends in a part of one anyway.
  while (band.end > height && band.first > 0 && height % SixelRows == 0)
    band = cover(band.first - std::min(band.first, cellHeight));
  band.end = std::min(band.end, height);
  return band;
}

std::vector<uint8_t> ShrinkIndices(std::span<const uint8_t> screen, uint32_t width,
                                   uint32_t height) {
  std::vector<uint8_t> shrunk(size_t{width} * height);
  for (uint32_t y = 0; y < height; ++y) {
    const size_t from = size_t{y} * ScreenHeight / height * ScreenWidth;
    for (uint32_t x = 0; x < width; ++x) {
      shrunk[size_t{y} * width + x] = screen[from + size_t{x} * ScreenWidth / width];
    }
  }
  return shrunk;
}

}  // namespace vrk::hosts
