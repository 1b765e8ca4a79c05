/*
 * Draws on the 640 x 480 byte-per-pixel screen through the 64 KB window, moving the window bank by
 * bank with the VESA window-control call. A Cursor pairs an offset in the window with a span of
 * it: At turns x and y into a linear position through the row table and selects its bank, Advance
 * writes a run and splits it where the window ends, and NextRow skips on to the same column of the
 * next row. currentBank records the selected bank, so SelectBank calls the BIOS only on a change.
 * Every drawing call silently does nothing when its rectangle or text would leave the screen.
 */
#include "display/banked_screen.h"

#include <algorithm>
#include <cstring>

#include "common/display_memory.h"
#include "common/pc_services.h"
#include "common/screen_size.h"

namespace vrk {
namespace {

// The banks the screen lies in, the last one only in part.
constexpr uint32_t ClearedBanks = (ScreenPixels + BankSize - 1) / BankSize;
constexpr uint8_t ClearColour = 0xFF;
// After a glyph row of 8 pixels, 632 bytes on is the same column of the next screen row.
constexpr uint32_t GlyphSkip = ScreenWidth - GlyphWidth;

// Empty rectangles are refused, and the sums are 64-bit so a huge x cannot wrap: x 630 with width
// 10 ends at 640 and passes, width 11 is refused.
bool RectangleOnScreen(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  return width >= 1 && height >= 1 && uint64_t{x} + width <= ScreenWidth &&
         uint64_t{y} + height <= ScreenHeight;
}

// The last glyph's right edge must fit: from x 0, 71 characters end at 9 * 70 + 8 = 638 and pass,
// 72 end at 647 and are refused. Empty text passes when its position is on screen.
bool TextOnScreen(uint32_t x, uint32_t y, uint64_t length) {
  if (x >= ScreenWidth || uint64_t{y} + GlyphHeight > ScreenHeight) return false;
  return length == 0 || x + GlyphPitch * (length - 1) + GlyphWidth <= ScreenWidth;
}

}  // namespace

BankedScreen::BankedScreen(Platform& platform, const VideoTables& tables)
    : platform(platform), tables(tables) {}

// put is given the slice of the window and how many pixels came before it, so a caller can index
// its own row. From offset 65530, 10 pixels go as 6, a bank change, then 4 with done 6.
template <typename Put>
void BankedScreen::Advance(Cursor& cursor, uint32_t count, Put put) {
  uint32_t done = 0;
  while (done < count) {
    const uint32_t run = std::min(count - done, display_memory::WindowSize - cursor.offset);
    put(cursor.window.subspan(cursor.offset, run), done);
    done += run;
    cursor.offset += run;
    if (cursor.offset == display_memory::WindowSize) {
      cursor.offset = 0;
      NextBank(cursor);
    }
  }
}

// A skip that runs past the window's end wraps once into the next bank.
void BankedScreen::NextRow(Cursor& cursor, uint32_t skip) {
  cursor.offset += skip;
  if (cursor.offset >= display_memory::WindowSize) {
    cursor.offset -= display_memory::WindowSize;
    NextBank(cursor);
  }
}

BankedScreen::Cursor BankedScreen::At(uint32_t x, uint32_t y) {
  const uint32_t p = tables.rowTable[y] + x;
  SelectBank(static_cast<uint16_t>(p / BankSize));
  return {p % BankSize, Window()};
}

void BankedScreen::NextBank(Cursor& cursor) {
  NextBank();
  cursor.window = Window();
}

std::span<uint8_t> BankedScreen::Window() {
  return platform.Linear(display_memory::WindowBase, display_memory::WindowSize);
}

void BankedScreen::ScreenFill(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                              uint8_t colour) {
  if (!RectangleOnScreen(x, y, width, height)) return;
  Cursor cursor = At(x, y);
  for (uint32_t row = 0; row < height; ++row) {
    Advance(cursor, width, [colour](std::span<uint8_t> pixels, uint32_t) {
      std::memset(pixels.data(), colour, pixels.size());
    });
    NextRow(cursor, ScreenWidth - width);
  }
}

// The source is read row by row, width bytes each; one shorter than width * height is refused.
void BankedScreen::ScreenBlit(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                              std::span<const uint8_t> source) {
  if (!RectangleOnScreen(x, y, width, height)) return;
  if (source.size() < uint64_t{width} * height) return;
  Cursor cursor = At(x, y);
  for (uint32_t row = 0; row < height; ++row) {
    const uint8_t* line = source.data() + size_t{row} * width;
    Advance(cursor, width, [line](std::span<uint8_t> pixels, uint32_t done) {
      std::memcpy(pixels.data(), line + done, pixels.size());
    });
    NextRow(cursor, ScreenWidth - width);
  }
}

// ScreenGlyph may move to later banks for a glyph's lower rows, so the bank of the top row is put
// back before stepping 9 pixels along it to the next glyph.
void BankedScreen::ScreenText(uint32_t x, uint32_t y, const char* text, uint8_t colour, Font font) {
  if (text == nullptr || !TextOnScreen(x, y, std::strlen(text))) return;
  uint32_t offset = At(x, y).offset;
  for (const char* c = text; *c != '\0'; ++c) {
    const uint16_t topRowBank = currentBank;
    ScreenGlyph(static_cast<uint8_t>(*c), font, colour, offset);
    SelectBank(topRowBank);
    offset += GlyphPitch;
    if (offset >= display_memory::WindowSize) {
      offset -= display_memory::WindowSize;
      NextBank();
    }
  }
}

void BankedScreen::ScreenGlyph(uint8_t code, Font font, uint8_t colour, uint32_t offset) {
  const uint64_t first = (uint64_t{currentBank} * BankSize) + offset;
  if (offset >= display_memory::WindowSize ||
      first + ScreenWidth * (GlyphHeight - 1) + GlyphWidth > ScreenPixels) {
    return;
  }
  Cursor cursor{offset, Window()};
  const std::span<const uint8_t> glyph = font.subspan(size_t{code} * GlyphHeight, GlyphHeight);
  // One font byte per row, bit 7 leftmost; done keeps the bit position right when a row is split
  // across banks.
  for (const uint8_t bits : glyph) {
    Advance(cursor, GlyphWidth, [bits, colour](std::span<uint8_t> pixels, uint32_t done) {
      for (uint32_t j = 0; j < pixels.size(); ++j) {
        if (bits & (0x80u >> (done + j))) pixels[j] = colour;
      }
    });
    NextRow(cursor, GlyphSkip);
  }
}

// Whole banks are filled, so the part of the last bank beyond the screen is filled too.
void BankedScreen::ScreenClear() {
  SelectBank(0);
  for (uint32_t bank = 0; bank < ClearedBanks; ++bank) {
    const std::span<uint8_t> window = Window();
    std::memset(window.data(), ClearColour, window.size());
    NextBank();
  }
}

// A bank outside the bank table is ignored, leaving the window where it was.
void BankedScreen::SelectBank(uint16_t bank) {
  if (bank == currentBank || bank >= tables.bankTable.size()) return;
  currentBank = bank;
  MoveWindow();
}

// At the last bank in the table the window stays where it is.
void BankedScreen::NextBank() {
  if (currentBank + 1u >= tables.bankTable.size()) return;
  ++currentBank;
  MoveWindow();
}

// VESA function 05h with BX 0 sets window A; DX is the window's position in granularity units,
// taken from the bank table.
void BankedScreen::MoveWindow() {
  platform.registers.SetAx(FunctionAx(video::Vesa, video::WindowControl));
  platform.registers.SetBx(0);
  platform.registers.SetDx(tables.bankTable[currentBank]);
  platform.RealModeInt(video::Interrupt);
}

}  // namespace vrk
