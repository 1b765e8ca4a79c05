#include "display/banked_screen.h"

#include <algorithm>
#include <cstring>

namespace vrk {
namespace {

constexpr uint32_t WindowBase = 0xA0000;
constexpr uint32_t WindowSize = 0x10000;
constexpr uint32_t StepShift = 16;
constexpr uint32_t ClearedSteps = 5;
constexpr uint8_t ClearColour = 0xFF;
constexpr uint32_t GlyphWidth = 8;
constexpr uint32_t GlyphPitch = 9;
constexpr uint32_t GlyphSkip = ScreenWidth - GlyphWidth;
constexpr uint32_t ScreenBytes = ScreenWidth * ScreenHeight;

bool RectangleOnScreen(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  return width >= 1 && height >= 1 && uint64_t{x} + width <= ScreenWidth &&
         uint64_t{y} + height <= ScreenHeight;
}

bool TextOnScreen(uint32_t x, uint32_t y, uint64_t length) {
  if (x >= ScreenWidth || uint64_t{y} + GlyphHeight > ScreenHeight) return false;
  return length == 0 || x + GlyphPitch * (length - 1) + GlyphWidth <= ScreenWidth;
}

}  // namespace

BankedScreen::BankedScreen(Platform& platform, const VideoTables& tables)
    : platform(platform), tables(tables) {}

template <typename Put>
void BankedScreen::Advance(uint32_t& offset, uint32_t count, Put put) {
  uint32_t done = 0;
  while (done < count) {
    const uint32_t run = std::min(count - done, WindowSize - offset);
    // The window has to be asked for again after every move: it shows other memory then.
    put(platform.Linear(WindowBase + offset, run), done);
    done += run;
    offset += run;
    if (offset == WindowSize) {
      offset = 0;
      NextStep();
    }
  }
}

void BankedScreen::RowStep(uint32_t& offset, uint32_t skip) {
  offset += skip;
  if (offset >= WindowSize) {
    offset -= WindowSize;
    NextStep();
  }
}

uint32_t BankedScreen::Map(uint32_t x, uint32_t y) {
  const uint32_t p = tables.rowTable[y] + x;
  SelectStep(static_cast<uint16_t>(p >> StepShift));
  return p & (WindowSize - 1);
}

void BankedScreen::ScreenFill(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                              uint8_t colour) {
  if (!RectangleOnScreen(x, y, width, height)) return;
  uint32_t offset = Map(x, y);
  for (uint32_t row = 0; row < height; ++row) {
    Advance(offset, width, [colour](std::span<uint8_t> window, uint32_t) {
      std::memset(window.data(), colour, window.size());
    });
    RowStep(offset, ScreenWidth - width);
  }
}

void BankedScreen::ScreenBlit(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                              std::span<const uint8_t> source) {
  if (!RectangleOnScreen(x, y, width, height)) return;
  if (source.size() < uint64_t{width} * height) return;
  uint32_t offset = Map(x, y);
  for (uint32_t row = 0; row < height; ++row) {
    const uint8_t* line = source.data() + size_t{row} * width;
    Advance(offset, width, [line](std::span<uint8_t> window, uint32_t done) {
      std::memcpy(window.data(), line + done, window.size());
    });
    RowStep(offset, ScreenWidth - width);
  }
}

void BankedScreen::ScreenText(uint32_t x, uint32_t y, const char* text, uint8_t colour, Font font) {
  if (text == nullptr || !TextOnScreen(x, y, std::strlen(text))) return;
  uint32_t offset = Map(x, y);
  for (const char* c = text; *c != '\0'; ++c) {
    const uint16_t topRowStep = currentBank;
    ScreenGlyph(static_cast<uint8_t>(*c), font, colour, offset);
    SelectStep(topRowStep);
    offset += GlyphPitch;
    if (offset >= WindowSize) {
      offset -= WindowSize;
      NextStep();
    }
  }
}

void BankedScreen::ScreenGlyph(uint8_t code, Font font, uint8_t colour, uint32_t offset) {
  const uint64_t first = (uint64_t{currentBank} << StepShift) + offset;
  if (offset >= WindowSize || first + ScreenWidth * (GlyphHeight - 1) + GlyphWidth > ScreenBytes) {
    return;
  }
  const std::span<const uint8_t> glyph = font.subspan(size_t{code} * GlyphHeight, GlyphHeight);
  for (const uint8_t bits : glyph) {
    Advance(offset, GlyphWidth, [bits, colour](std::span<uint8_t> window, uint32_t done) {
      for (uint32_t j = 0; j < window.size(); ++j) {
        if (bits & (0x80u >> (done + j))) window[j] = colour;
      }
    });
    RowStep(offset, GlyphSkip);
  }
}

void BankedScreen::ScreenClear() {
  SelectStep(0);
  for (uint32_t step = 0; step < ClearedSteps; ++step) {
    const std::span<uint8_t> window = platform.Linear(WindowBase, WindowSize);
    std::memset(window.data(), ClearColour, window.size());
    NextStep();
  }
}

void BankedScreen::SelectStep(uint16_t step) {
  if (step == currentBank || step >= tables.bankTable.size()) return;
  currentBank = step;
  MoveWindow();
}

void BankedScreen::NextStep() {
  if (currentBank + 1u >= tables.bankTable.size()) return;
  ++currentBank;
  MoveWindow();
}

void BankedScreen::MoveWindow() {
  platform.registers.SetAx(0x4F05);
  platform.registers.SetBx(0);
  platform.registers.SetDx(tables.bankTable[currentBank]);
  platform.RealModeInt(0x10);
}

}  // namespace vrk
