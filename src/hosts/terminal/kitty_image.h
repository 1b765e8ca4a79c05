#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "hosts/frames/dac_colour.h"
#include "hosts/frames/frame_tracker.h"

namespace vrk::hosts {

// The screen in the kitty graphics protocol, as indexed PNGs (exact colours, compressed): the
// whole screen as one image of its own 640 x 480 pixels, and changed rows as a second image over
// it. Each keeps its id, so that nothing piles up in the terminal; the terminal answers none of
// these commands.
class KittyImage {
 public:
  // The whole screen as the image, placed at the cursor without moving it; `columns` cells wide,
  // scaled by the terminal, when non-zero, at its own size otherwise. The images sent before go.
  static std::string Place(std::span<const uint8_t> screen, const Palette& colours,
                           uint32_t columns);
  // The screen's `rows` as the image over the whole one, in place of the one before, placed at
  // the cursor `offset` pixels down in its cell (the cell that holds row `rows.first` of the
  // picture placed at its own size).
  static std::string Patch(std::span<const uint8_t> screen, const Palette& colours, ScreenRows rows,
                           uint32_t offset);
  // Takes the images off the screen and frees their data.
  static std::string Delete();
};

}  // namespace vrk::hosts
