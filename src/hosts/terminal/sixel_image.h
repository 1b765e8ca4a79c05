#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "hosts/frames/dac_colour.h"
#include "hosts/frames/frame_tracker.h"

namespace vrk::hosts {

// A picture of palette indices, `width` pixels a row, row by row from the top.
struct IndexedPicture {
  std::span<const uint8_t> pixels;
  uint32_t width = 0;

  uint32_t Height() const { return width == 0 ? 0 : static_cast<uint32_t>(pixels.size() / width); }
};

// The rows `rows` of `picture` as one sixel image, each palette index its own colour register
// holding that entry's colour: on a terminal with 256 registers every colour of the screen is
// shown as the screen has it, as far as sixel's percentages allow (colours the 6-bit DAC tells
// apart stay apart). Pixels below the last row are left as they were.
std::string SixelImage(const IndexedPicture& picture, const Palette& colours, ScreenRows rows);

// The rows a sixel image must cover for `changed` rows of a picture `height` pixels tall whose top
// stands at the top of a cell `cellHeight` pixels tall: it starts at the top of a cell, where the
// cursor can place it, and is a whole number of sixels (6 rows) tall, since terminals paint whole
// sixels, unless it reaches the picture's bottom.
ScreenRows SixelBand(ScreenRows changed, uint32_t cellHeight, uint32_t height);

// `screen` (640 x 480) shrunk to `width` x `height` by taking the nearest pixel, so that every
// pixel keeps a colour of the screen's.
std::vector<uint8_t> ShrinkIndices(std::span<const uint8_t> screen, uint32_t width,
                                   uint32_t height);

}  // namespace vrk::hosts
