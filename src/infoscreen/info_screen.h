#pragma once

#include <cstdint>
#include <span>

#include "display/banked_screen.h"
#include "display/palette.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "resources/font.h"
#include "resources/logo_decoder.h"

namespace vrk {

// Everything the screen set-up and the main loop work on.
struct InfoScreen {
  Platform& platform;
  BankedScreen& screen;
  Palette& palette;
  Font font;
  std::span<uint8_t, LogoSize> logo;
  uint32_t textPanel;  // address of the 539 x 205 panel in extended memory
  KeyState keys;
};

// Draws the fixed screen; ends the program with code 7 when the logo cannot be decoded.
void SetupScreen(InfoScreen& info, LogoDecoder& decoder, uint16_t dataFileHandle);
// Shows pages and acts on keys until Esc.
void MainLoop(InfoScreen& info);

}  // namespace vrk
