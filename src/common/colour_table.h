#pragma once

#include <array>
#include <cstdint>

namespace vrk {

// The screen's 256 colours as a table of red, green and blue, a byte each in that order: the
// DAC's registers, the logo's GIF table and an indexed PNG's palette all have this shape.
inline constexpr uint32_t ColourCount = 256;
inline constexpr uint32_t ColourTableSize = ColourCount * 3;
using ColourTable = std::array<uint8_t, ColourTableSize>;

}  // namespace vrk
