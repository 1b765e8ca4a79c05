#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "hosts/dac_colour.h"
#include "hosts/frame_tracker.h"

namespace vrk::hosts {

// The screen in the kitty graphics protocol: one image of the screen's own 640 x 480 pixels, sent
// as indexed PNGs (exact colours, compressed), under one id, so that nothing piles up in the
// terminal. The terminal answers none of these commands.
class KittyImage {
 public:
  // The whole screen as the image, placed at the cursor without moving it; `columns` cells wide,
  // scaled by the terminal, when non-zero, at its own size otherwise. The image sent before goes.
  static std::string Place(std::span<const uint8_t> screen, const Palette& colours,
                           uint32_t columns);
  // The placed image's `rows` rewritten from the screen: the rest of it stays as it was.
  static std::string Update(std::span<const uint8_t> screen, const Palette& colours,
                            ScreenRows rows);
  // Takes the image off the screen and frees its data.
  static std::string Delete();
};

}  // namespace vrk::hosts
