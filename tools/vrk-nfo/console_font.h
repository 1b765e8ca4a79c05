#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/data_file_format.h"

namespace vrk::nfo {

using FontBytes = std::array<uint8_t, FontSize>;

struct FontResult {
  FontBytes font{};   // glyph rows in code page 437 order, not yet scrambled
  std::string error;  // empty on success
  bool mappedThroughUnicode = false;
};

// Reads a Linux console font (PSF1 or PSF2, gzipped or not) and lays its 8 x 16 glyphs out in
// code page 437 order: through the font's Unicode table when it has one, else in its own order.
FontResult ReadConsoleFont(const std::filesystem::path& path);

// The same from the font file's bytes, already unpacked.
FontResult ParseConsoleFont(const std::vector<uint8_t>& bytes);

// A PSF2 file of 256 glyphs of 8 x 16 with a Unicode table of code page 437.
std::vector<uint8_t> WritePsf2(const FontBytes& font);

}  // namespace vrk::nfo
