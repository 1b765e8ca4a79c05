#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/data_file_format.h"
#include "common/screen_size.h"
#include "display/banked_screen.h"

namespace vrk {

inline constexpr uint32_t PanelWidth = 539;
inline constexpr uint32_t PanelHeight = 205;
inline constexpr uint32_t PanelSize = PanelWidth * PanelHeight;
inline constexpr uint32_t PanelScreenX = 100;
inline constexpr uint32_t PanelScreenY = 225;
inline constexpr uint8_t PanelBackground = 0x5A;
inline constexpr uint8_t PanelFrame = 0;

// The framed box in which the topic pages appear, composed off-screen and copied to the screen in
// one piece. Nothing drawn here ever lands outside the panel: pixels past its edges are dropped.
class TextPanel {
 public:
  TextPanel(std::span<uint8_t, PanelSize> pixels, Font font) : pixels(pixels), font(font) {}

  void PanelHLine(uint32_t x, uint32_t y, uint32_t length, uint8_t colour);
  void PanelVLine(uint32_t x, uint32_t y, uint32_t length, uint8_t colour);
  // Set glyph bits write colour; clear bits leave the panel as it was.
  void PanelGlyph(uint8_t code, uint8_t colour, uint32_t x, uint32_t y);
  // One glyph per byte, each 9 columns right of the one before; no byte is a control character.
  void PanelText(uint32_t x, uint32_t y, std::string_view text, uint8_t colour);
  // Background everywhere, then the one-pixel black frame.
  void PanelReset();
  void PanelShow(BankedScreen& screen) const;

  std::span<const uint8_t, PanelSize> Pixels() const { return pixels; }

 private:
  std::span<uint8_t, PanelSize> pixels;
  Font font;
};

}  // namespace vrk
