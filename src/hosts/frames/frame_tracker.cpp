/*
 * Compares the VGA with a copy of the last shown frame, so a host knows which rows, border or
 * colours to redraw; Shown records that copy.
 */
#include "hosts/frames/frame_tracker.h"

#include <algorithm>
#include <cstring>

namespace vrk::hosts {

std::optional<ScreenRows> FrameTracker::Changes(const machine::Vga& vga) const {
  const std::span<const uint8_t> now = vga.Screen();
  // In any of these cases the saved rows cannot be compared, so every row is redrawn.
  if (!shown || now.size() != screen.size() || vga.Border() != border || vga.Dac() != dac) {
    return ScreenRows{};
  }
  const auto rowDiffers = [&](uint32_t row) {
    const size_t at = size_t{row} * ScreenWidth;
    return std::memcmp(now.data() + at, screen.data() + at, ScreenWidth) != 0;
  };
  ScreenRows rows;
  while (rows.first < rows.end && !rowDiffers(rows.first)) ++rows.first;
  if (rows.first == rows.end) return std::nullopt;
  while (!rowDiffers(rows.end - 1)) --rows.end;
  return rows;
}

bool FrameTracker::BorderChanged(const machine::Vga& vga) const {
  // Colours are compared rather than indices, so a new border index with the same colour counts as
  // unchanged.
  return !shown || DacColour(vga.Dac(), vga.Border()) != DacColour(dac, border);
}

bool FrameTracker::OnlyColoursChanged(const machine::Vga& vga) const {
  const std::span<const uint8_t> now = vga.Screen();
  return shown && vga.Border() == border && vga.Dac() != dac &&
         std::equal(now.begin(), now.end(), screen.begin(), screen.end());
}

void FrameTracker::Shown(const machine::Vga& vga) {
  const std::span<const uint8_t> now = vga.Screen();
  screen.assign(now.begin(), now.end());
  dac = vga.Dac();
  border = vga.Border();
  shown = true;
}

}  // namespace vrk::hosts
