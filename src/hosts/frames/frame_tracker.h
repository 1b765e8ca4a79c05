#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/screen_size.h"
#include "hosts/frames/dac_colour.h"
#include "machine/vga.h"

namespace vrk::hosts {

// Rows of the screen, from first up to end.
struct ScreenRows {
  uint32_t first = 0;
  uint32_t end = ScreenHeight;

  bool operator==(const ScreenRows&) const = default;
};

// What the last frame a host showed was made of (the screen, the DAC, the border), so that the
// next one draws only what changed.
class FrameTracker {
 public:
  // The rows the next frame must draw: all of them when the DAC or the border changed or nothing
  // is known to be shown, the span of the changed ones otherwise, none when nothing changed.
  std::optional<ScreenRows> Changes(const machine::Vga& vga) const;
  // Whether the border's colour differs from the last frame's, or no frame is known.
  bool BorderChanged(const machine::Vga& vga) const;
  // Whether the last frame is known and differs from the VGA only in the DAC's colours.
  bool OnlyColoursChanged(const machine::Vga& vga) const;

  // A frame of the VGA as it is now has been shown.
  void Shown(const machine::Vga& vga);
  // What was shown is gone (a new mode, a lost window): the next frame is drawn whole.
  void Forget() { shown = false; }

 private:
  bool shown = false;
  std::vector<uint8_t> screen;
  Dac dac{};
  uint8_t border = 0;
};

}  // namespace vrk::hosts
