#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "hosts/screen_text/text_recogniser.h"
#include "hosts/terminal/picture_layout.h"

namespace vrk::hosts {

// Characters in consecutive cells of one row of the picture, counted from 0, each in its colour on
// the background under it (palette indices).
struct CellText {
  uint32_t row = 0;
  uint32_t column = 0;
  std::u32string text;
  std::vector<uint8_t> colours;
  std::vector<uint8_t> backgrounds;

  bool operator==(const CellText&) const = default;
};

// A picture of symbols with the screen's text in real characters: the screen with the text taken
// out, for libchafa to draw, and the text to write over it.
struct TextPicture {
  std::vector<uint8_t> screen;
  // The screen rows [first, second) that each row of the picture shows.
  std::vector<std::pair<uint32_t, uint32_t>> bands;
  std::vector<CellText> text;
};

// Places `runs`, found on `screen`, in the cells of the picture `layout`: each in the cell that
// holds its position, or, in text rows, each line of text on a row of its own. Text is cut at the
// picture's right edge.
TextPicture PlaceText(std::span<const uint8_t> screen, const std::vector<TextRun>& runs,
                      const PictureLayout& layout);

// The screen as `rows` character rows of 16 pixel rows each, for libchafa, from the RGBA pixels
// of the whole screen.
std::vector<uint8_t> StretchBands(std::span<const uint8_t> rgba,
                                  const std::vector<std::pair<uint32_t, uint32_t>>& bands);

}  // namespace vrk::hosts
