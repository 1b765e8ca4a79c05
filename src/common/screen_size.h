#pragma once

#include <cstdint>

namespace vrk {

// The info page's screen: VESA mode 0x101, 640 x 480 pixels of one byte each, a colour index.
inline constexpr uint32_t ScreenWidth = 640;
inline constexpr uint32_t ScreenHeight = 480;
inline constexpr uint32_t ScreenPixels = ScreenWidth * ScreenHeight;

// Text on it: a glyph every 9 pixels, its eight columns and one between it and the next.
inline constexpr uint32_t GlyphPitch = 9;

}  // namespace vrk
