/*
 * Builds the terminal output for placed text, one string per picture row. Each CellText adds a
 * cursor move to its first cell, then colour escapes, its characters in UTF-8 and a colour reset.
 */
#include "hosts/terminal/text_writer.h"

#include "common/utf8.h"
#include "hosts/terminal/ansi_colour.h"
#include "hosts/terminal/cursor.h"

namespace vrk::hosts {

std::vector<std::string> WriteText(const std::vector<CellText>& text, const PictureLayout& layout,
                                   const Palette& colours, bool directColour) {
  std::vector<std::string> rows(layout.rows);
  for (const CellText& cells : text) {
    std::string& out = rows.at(cells.row);
    out += MoveTo(layout.top + cells.row, layout.left + cells.column);
    for (size_t i = 0; i < cells.text.size(); ++i) {
      // A colour escape is sent only for the first cell, or where that colour differs from the
      // cell before.
      if (i == 0 || cells.colours[i] != cells.colours[i - 1]) {
        out += ColourEscape(ColourLayer::foreground, colours[cells.colours[i]], directColour);
      }
      if (i == 0 || cells.backgrounds[i] != cells.backgrounds[i - 1]) {
        out += ColourEscape(ColourLayer::background, colours[cells.backgrounds[i]], directColour);
      }
      AppendUtf8(out, cells.text[i]);
    }
    out += ResetColours;
  }
  return rows;
}

}  // namespace vrk::hosts
