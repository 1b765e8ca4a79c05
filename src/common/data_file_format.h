#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vrk {

// The data file: the font, each byte stored XOR FontKey, then the logo as a GIF without its
// first 13 bytes (signature and logical screen descriptor), from the global colour table on.
inline constexpr char DataFileName[] = "VRK.NFO";
inline constexpr uint8_t FontKey = 0x5A;

// The font: 256 glyphs of 8 x 16 pixels, in code page 437 order. Glyph c is the 16 bytes from
// byte 16 c, one byte per row from the top, bit 7 the leftmost pixel.
inline constexpr uint32_t GlyphCount = 256;
inline constexpr uint32_t GlyphWidth = 8;
inline constexpr uint32_t GlyphHeight = 16;
inline constexpr uint32_t FontSize = GlyphCount * GlyphHeight;

using FontBytes = std::array<uint8_t, FontSize>;  // a font of one's own, unscrambled
using Font = std::span<const uint8_t, FontSize>;  // a view of one

inline constexpr uint32_t GlyphOffset(uint8_t character) {
  return character * GlyphHeight;
}
inline constexpr bool GlyphPixel(Font font, uint8_t character, uint32_t row, uint32_t column) {
  return (font[GlyphOffset(character) + row] >> (7 - column)) & 1;
}

}  // namespace vrk
