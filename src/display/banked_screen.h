#pragma once

#include <cstdint>
#include <span>

#include "common/data_file_format.h"
#include "display/video_mode.h"
#include "platform/platform.h"

namespace vrk {

// Drawing on the 640 x 480 screen through the 64 KB display window, moving the window with the
// VESA BIOS only when a write needs another bank: a bank is 64 KB of display memory, the piece
// the window shows at a time; the screen lies in banks 0 to 4.
//
// Drawing never clips. A call that reaches outside the screen (an empty or too wide rectangle, a
// rectangle or text past the right or bottom edge, a source shorter than the rectangle) draws
// nothing and leaves the window where it is, so a wrong caller can never write past the screen.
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
  void SelectBank(uint16_t bank);
  void NextBank();

 private:
  // Where the next pixel goes: its offset in the window, and the window as it shows now.
  struct Cursor {
    uint32_t offset;
    std::span<uint8_t> window;
  };

  // Hands `count` consecutive pixels from the cursor on to `put` in runs that each lie in one
  // bank, moving the window on whenever a run ends at the end of the window.
  template <typename Put>
  void Advance(Cursor& cursor, uint32_t count, Put put);
  // Moves from the byte after a row's last pixel to the first pixel of the next row.
  void NextRow(Cursor& cursor, uint32_t skip);
  // Selects the bank of (x, y) and returns the cursor on that pixel.
  Cursor At(uint32_t x, uint32_t y);
  // The window moves on to the next bank, and the cursor with it.
  void NextBank(Cursor& cursor);
  // The whole window as it shows now; to be asked for again after every move.
  std::span<uint8_t> Window();
  void MoveWindow();

  Platform& platform;
  const VideoTables& tables;
  uint16_t currentBank = 0;  // the bank the window shows
};

}  // namespace vrk
