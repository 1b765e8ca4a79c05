#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "common/data_file_format.h"
#include "common/screen_size.h"

namespace vrk::test {

// The default data file's font, as the viewer reads it.
inline FontBytes DefaultFont() {
  FontBytes font{};
  std::ifstream file(std::string(VRK_BUILD_DIR) + "/" + DataFileName, std::ios::binary);
  file.read(reinterpret_cast<char*>(font.data()), font.size());
  for (uint8_t& byte : font) byte ^= FontKey;
  return font;
}

// Text drawn as the program draws it on a 640 x 480 screen: a glyph every 9 columns, its set
// pixels only.
inline void Draw(std::vector<uint8_t>& screen, const FontBytes& font, uint32_t x, uint32_t y,
                 const std::string& text, uint8_t colour) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<uint8_t>(text[i]);
    for (uint32_t r = 0; r < GlyphHeight; ++r) {
      for (uint32_t c = 0; c < GlyphWidth; ++c) {
        if (GlyphPixel(font, code, r, c)) {
          screen[(y + r) * ScreenWidth + x + static_cast<uint32_t>(i) * 9 + c] = colour;
        }
      }
    }
  }
}

}  // namespace vrk::test
