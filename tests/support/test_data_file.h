#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "common/data_file_format.h"
#include "resources/data_file.h"
#include "resources/logo_decoder.h"
#include "resources/logo_stream_builder.h"
#include "temporary_directory.h"

namespace vrk::test {

// A font whose glyphs are easy to find: a space is empty, glyph 1 has only its leftmost column
// set, glyph 2 only its rightmost, every other glyph is a solid 8 x 16 block.
inline std::array<uint8_t, FontSize> SyntheticFont() {
  std::array<uint8_t, FontSize> font{};
  for (uint32_t code = 0; code < 256; ++code) {
    const uint8_t row = code == ' ' ? 0x00 : code == 1 ? 0x80 : code == 2 ? 0x01 : 0xFF;
    for (uint32_t y = 0; y < GlyphHeight; ++y) font[code * GlyphHeight + y] = row;
  }
  return font;
}

// The logo's pixel at (x, y): a row number, so that a copy that lands wrong shows.
inline uint8_t TestLogoPixel(uint32_t, uint32_t y) {
  return static_cast<uint8_t>(y);
}

// VRK.NFO with the synthetic font and a 400 x 200 logo of TestLogoPixel in grey; cut in the middle
// of the image data when the logo must not decode.
inline std::vector<uint8_t> TestDataFile(bool decodableLogo) {
  std::vector<uint8_t> bytes;
  for (const uint8_t byte : SyntheticFont()) bytes.push_back(byte ^ FontKey);
  CodePacker codes;
  for (uint32_t i = 0; i < LogoSize; ++i) {
    if (i % 250 == 0) codes.PutTracked(256);  // a clear long before the table fills
    codes.PutTracked(TestLogoPixel(i % LogoWidth, i / LogoWidth));
  }
  codes.PutTracked(257);
  const std::vector<uint8_t> stream = SimpleStream(codes);
  bytes.insert(bytes.end(), stream.begin(), stream.end());
  if (!decodableLogo) bytes.resize(FontSize + stream.size() / 2);
  return bytes;
}

// A temporary directory, current while the object lives, holding the test VRK.NFO.
struct DataFileDirectory : TemporaryDirectory {
  explicit DataFileDirectory(bool decodableLogo = true) {
    Write(DataFileName, TestDataFile(decodableLogo));
  }
};

}  // namespace vrk::test
