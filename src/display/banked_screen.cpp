#include "display/banked_screen.h"

namespace vrk {

BankedScreen::BankedScreen(Platform& platform, const VideoTables& tables)
    : platform(platform), tables(tables) {}

void BankedScreen::ScreenFill(uint32_t, uint32_t, uint32_t, uint32_t, uint8_t) {}
void BankedScreen::ScreenBlit(uint32_t, uint32_t, uint32_t, uint32_t, std::span<const uint8_t>) {}
void BankedScreen::ScreenText(uint32_t, uint32_t, const char*, uint8_t, Font) {}
void BankedScreen::ScreenGlyph(uint8_t, Font, uint8_t, uint32_t) {}
void BankedScreen::ScreenClear() {}
void BankedScreen::SelectStep(uint16_t) {}
void BankedScreen::NextStep() {}

}  // namespace vrk
