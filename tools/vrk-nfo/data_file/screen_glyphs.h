#pragma once

#include <bitset>

#include "common/data_file_format.h"

namespace vrk::nfo {

// The characters the screen draws: those of the title, the help bar, the menu's topic names and
// the pages' lines, taken from the program's own texts.
std::bitset<GlyphCount> ScreenGlyphs();

}  // namespace vrk::nfo
