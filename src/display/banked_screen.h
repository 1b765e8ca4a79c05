#pragma once

#include <cstdint>
#include <span>

#include "display/video_mode.h"
#include "platform/platform.h"
#include "resources/font.h"

namespace vrk {

// Drawing on the 640 x 480 screen through the 64 KB display window, moving the window with the
// VESA BIOS only when a write needs another 64 KB step of display memory.
class BankedScreen {
 public:
  BankedScreen(Platform& platform, const VideoTables& tables);

  void ScreenFill(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint8_t colour);
  void ScreenBlit(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                  std::span<const uint8_t> source);
  // text is read up to its NUL byte.
  void ScreenText(uint32_t x, uint32_t y, const char* text, uint8_t colour, Font font);
  void ScreenGlyph(uint8_t code, Font font, uint8_t colour, uint32_t offset);
  void ScreenClear();
  void SelectStep(uint16_t step);
  void NextStep();

  uint16_t CurrentBank() const { return currentBank; }

 private:
  Platform& platform;
  const VideoTables& tables;
  uint16_t currentBank = 0;
};

}  // namespace vrk
