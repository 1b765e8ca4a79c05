#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/colour_table.h"
#include "picture/role_colours.h"

namespace vrk::nfo {

// Text needs this much contrast to read well, as the web's accessibility guidelines measure it.
inline constexpr double ReadableContrast = 4.5;

// The contrast ratio of two sRGB colours, from 1 (the same) to 21 (black and white).
double ContrastRatio(const Rgb& a, const Rgb& b);

// One line for each pair of screen colours whose text would be hard to read under palette.
std::vector<std::string> ContrastWarnings(const ColourTable& palette);

}  // namespace vrk::nfo
