#pragma once

#include <string>
#include <vector>

#include "hosts/frames/dac_colour.h"
#include "hosts/terminal/picture_layout.h"
#include "hosts/terminal/text_overlay.h"

namespace vrk::hosts {

// What the terminal is sent to write `text` over the picture placed by `layout`, row by row of the
// picture, in direct colour or the nearest of 256. `colours` are the DAC's.
std::vector<std::string> WriteText(const std::vector<CellText>& text, const PictureLayout& layout,
                                   const Palette& colours, bool directColour);

}  // namespace vrk::hosts
