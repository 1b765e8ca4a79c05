#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/data_file_format.h"
#include "display/banked_screen.h"
#include "display/palette.h"
#include "infoscreen/text_panel.h"
#include "infoscreen/topic_texts.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "resources/logo_decoder.h"

namespace vrk {

// Everything the screen set-up and the main loop work on.
struct InfoScreen {
  Platform& platform;
  BankedScreen& screen;
  Palette& palette;
  Font font;
  std::span<uint8_t, LogoSize> logo;
  TextPanel panel;
  ViewState view{};
  KeyState keys{};
  // The built-in pages; a test may show others.
  std::string_view pageText = PageText;
};

}  // namespace vrk
