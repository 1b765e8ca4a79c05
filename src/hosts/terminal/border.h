#pragma once

#include <string>

#include "hosts/frames/dac_colour.h"
#include "hosts/terminal/picture_layout.h"

namespace vrk::hosts {

// Paints the cells around the picture in the border (overscan) colour, as a monitor shows it
// around the screen: in direct colour, or the nearest of 256. Ends with the colours reset.
std::string PaintBorder(const PictureLayout& layout, const TerminalSize& size, const Rgb& colour,
                        bool directColour);

}  // namespace vrk::hosts
