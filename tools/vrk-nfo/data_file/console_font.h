#pragma once

#include <bitset>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/data_file_format.h"
#include "common/result.h"

namespace vrk::nfo {

// A console font laid out in code page 437 order.
struct ConsoleFont {
  FontBytes font{};                   // glyph rows, not yet scrambled
  std::bitset<GlyphCount> present;    // the positions the font has a glyph for
  bool mappedThroughUnicode = false;  // through its Unicode table, or in its own order
};

// Reads a Linux console font (PSF1 or PSF2, gzipped or not, at most FontInput.maxBytes either
// way; `-` for standard input) and lays its 8 x 16 glyphs out in
// code page 437 order: through the font's Unicode table when it has one, else in its own order.
// Fails unless the font has every glyph the screen draws.
Result<ConsoleFont> ReadConsoleFont(const std::filesystem::path& path);

// The layout alone, from the font file's bytes, already unpacked: fails only on a header that
// describes no usable font.
Result<ConsoleFont> ParseConsoleFont(const std::vector<uint8_t>& bytes);

// Fails, naming them, when the font lacks glyphs the screen draws.
Status RequireScreenGlyphs(const ConsoleFont& font);

// A PSF2 file of 256 glyphs of 8 x 16 with a Unicode table of code page 437.
std::vector<uint8_t> WritePsf2(const FontBytes& font);

}  // namespace vrk::nfo
