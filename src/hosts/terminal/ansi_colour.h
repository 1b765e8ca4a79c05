#pragma once

#include <cstdint>
#include <string>

#include "hosts/frames/dac_colour.h"

namespace vrk::hosts {

// What a colour is set for: the characters, or the cells behind them.
enum class ColourLayer : uint8_t { foreground, background };

// Back to the terminal's own colours.
inline constexpr char ResetColours[] = "\x1b[0m";

// The colour of xterm's 256-colour palette that looks closest to `colour` (nearest in OKLab): one
// of its 6x6x6 cube or its 24 greys (the first 16 differ from terminal to terminal).
uint8_t NearestXterm256(const Rgb& colour);

// The escape sequence that sets `layer` to `colour`: in direct colour, or the nearest of 256.
std::string ColourEscape(ColourLayer layer, const Rgb& colour, bool directColour);

}  // namespace vrk::hosts
