#pragma once

#include <cstdint>
#include <span>

namespace vrk {

// 256 glyphs of 8 x 16 pixels: glyph c is 16 bytes from byte 16 c, one byte per row from the top,
// bit 7 the leftmost pixel.
inline constexpr uint32_t FontSize = 4096;
inline constexpr uint32_t GlyphHeight = 16;
using Font = std::span<const uint8_t, FontSize>;

}  // namespace vrk
