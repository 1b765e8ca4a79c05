/*
 * An off-screen 8-bit canvas the panel's size, held in the span given at construction. Line, glyph
 * and text calls draw into it, clipping at its edges. PanelReset clears it and draws its frame,
 * and PanelShow copies it to the banked screen in one blit. Nothing reaches the screen until
 * PanelShow.
 */
#include "infoscreen/text_panel.h"

#include <algorithm>
#include <cstring>

namespace vrk {

void TextPanel::PanelHLine(uint32_t x, uint32_t y, uint32_t length, uint8_t colour) {
  if (x >= PanelWidth || y >= PanelHeight) return;
  // A line that would run past the right edge stops there instead of wrapping onto the next row.
  length = std::min(length, PanelWidth - x);
  uint8_t* at = &pixels[y * PanelWidth + x];
  // The colour doubled into a word fills two pixels per copy, and byte order cannot matter since
  // both bytes match. For example, length 5 gives two pairs and one single byte.
  const uint16_t word = static_cast<uint16_t>(colour << 8 | colour);
  for (uint32_t pair = 0; pair < length / 2; ++pair, at += 2) std::memcpy(at, &word, 2);
  if (length % 2 != 0) *at = colour;
}

void TextPanel::PanelVLine(uint32_t x, uint32_t y, uint32_t length, uint8_t colour) {
  if (x >= PanelWidth || y >= PanelHeight) return;
  // The line is clipped at the bottom edge: y 200 with length 10 draws 5 rows.
  length = std::min(length, PanelHeight - y);
  for (uint32_t row = y; row < y + length; ++row) pixels[row * PanelWidth + x] = colour;
}

void TextPanel::PanelGlyph(uint8_t code, uint8_t colour, uint32_t x, uint32_t y) {
  // Rows and columns are clipped at the bottom and right, and an origin past either edge draws
  // nothing. A glyph is 8 columns wide, with bit 7 its leftmost pixel.
  const uint32_t rows = y < PanelHeight ? std::min(GlyphHeight, PanelHeight - y) : 0;
  const uint32_t columns = x < PanelWidth ? std::min(8u, PanelWidth - x) : 0;
  for (uint32_t row = 0; row < rows; ++row) {
    // The font holds GlyphHeight bytes per code, one per row.
    const uint8_t bits = font[code * GlyphHeight + row];
    uint8_t* line = &pixels[(y + row) * PanelWidth + x];
    for (uint32_t column = 0; column < columns; ++column) {
      if ((bits & (0x80 >> column)) != 0) line[column] = colour;
    }
  }
}

void TextPanel::PanelText(uint32_t x, uint32_t y, std::string_view text, uint8_t colour) {
  for (const char c : text) {
    // Drawing stops at the first glyph that would start past the right edge; a glyph that only
    // partly crosses it is cut by PanelGlyph.
    if (x >= PanelWidth) return;
    PanelGlyph(static_cast<uint8_t>(c), colour, x, y);
    x += GlyphPitch;
  }
}

void TextPanel::PanelReset() {
  std::fill(pixels.begin(), pixels.end(), PanelBackground);
  // The frame is drawn over the filled background, on the outermost rows and columns.
  PanelHLine(0, 0, PanelWidth, PanelFrame);
  PanelHLine(0, PanelHeight - 1, PanelWidth, PanelFrame);
  PanelVLine(0, 0, PanelHeight, PanelFrame);
  PanelVLine(PanelWidth - 1, 0, PanelHeight, PanelFrame);
}

void TextPanel::PanelShow(BankedScreen& screen) const {
  screen.ScreenBlit(PanelScreenX, PanelScreenY, PanelWidth, PanelHeight, pixels);
}

}  // namespace vrk
