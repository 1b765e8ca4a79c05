#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "hosts/terminal/picture_layout.h"

namespace vrk::hosts {

using Rgb = std::array<uint8_t, 3>;

// The colour xterm's 256-colour palette holds closest to `colour`: one of its 6x6x6 cube or its
// 24 greys (the first 16 differ from terminal to terminal).
uint8_t NearestXterm256(const Rgb& colour);

// Paints the cells around the picture in the border (overscan) colour, as a monitor shows it
// around the screen: in direct colour, or the nearest of 256. Ends with the colours reset.
std::string PaintBorder(const PictureLayout& layout, const TerminalSize& size, const Rgb& colour,
                        bool directColour);

}  // namespace vrk::hosts
