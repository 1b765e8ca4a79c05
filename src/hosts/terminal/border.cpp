#include "hosts/terminal/border.h"

#include "hosts/terminal/ansi_colour.h"
#include "hosts/terminal/cursor.h"

namespace vrk::hosts {

std::string PaintBorder(const PictureLayout& layout, const TerminalSize& size, const Rgb& colour,
                        bool directColour) {
  // Erasing fills with the current background colour, as every terminal of today does.
  constexpr char EraseLine[] = "\x1b[2K";
  constexpr char EraseToEnd[] = "\x1b[K";
  std::string out = ColourEscape(ColourLayer::background, colour, directColour);
  const uint32_t bottom = layout.top + layout.rows;  // the first row below the picture
  for (uint32_t row = 1; row <= size.rows; ++row) {
    if (row < layout.top || row >= bottom) {
      out += MoveTo(row, 1) + EraseLine;
      continue;
    }
    if (layout.left > 1) out += MoveTo(row, 1) + std::string(layout.left - 1, ' ');
    if (layout.left + layout.columns <= size.columns) {
      out += MoveTo(row, layout.left + layout.columns) + EraseToEnd;
    }
  }
  return out + ResetColours;
}

}  // namespace vrk::hosts
