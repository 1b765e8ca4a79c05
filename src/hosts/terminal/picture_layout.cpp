#include "hosts/terminal/picture_layout.h"

#include <algorithm>

#include "machine/vga.h"

namespace vrk::hosts {
namespace {

// A terminal that does not say how large its cells are is taken to have the common 1:2 cells,
// in the size of the VGA's own text font.
constexpr uint32_t AssumedCellWidth = 8;
constexpr uint32_t AssumedCellHeight = 16;

uint32_t CeilDiv(uint32_t value, uint32_t divisor) {
  return (value + divisor - 1) / divisor;
}

void Centre(PictureLayout& layout, uint32_t columns, uint32_t rows) {
  layout.left = 1 + (columns - layout.columns) / 2;
  layout.top = 1 + (rows - layout.rows) / 2;
}

// Character cells: as many cells as keep the screen's 4:3 shape on cells of the terminal's shape.
PictureLayout FitSymbols(const TerminalSize& size, uint32_t rows) {
  PictureLayout layout;
  layout.cellWidth = size.cellWidth;
  layout.cellHeight = size.cellHeight;
  const uint64_t columnsForRows =
      uint64_t{rows} * size.cellHeight * ScreenWidth / (uint64_t{ScreenHeight} * size.cellWidth);
  layout.columns = static_cast<uint32_t>(std::min<uint64_t>(size.columns, columnsForRows));
  layout.rows = static_cast<uint32_t>(
      std::min<uint64_t>(rows, uint64_t{layout.columns} * size.cellWidth * ScreenHeight /
                                   (uint64_t{size.cellHeight} * ScreenWidth)));
  Centre(layout, size.columns, rows);
  return layout;
}

// Too small for the text where it stands: the picture takes every row and as many columns as the
// text needs, and gives each line of text a row.
PictureLayout FitTextRows(const TerminalSize& size) {
  PictureLayout layout;
  layout.cellWidth = size.cellWidth;
  layout.cellHeight = size.cellHeight;
  layout.columns = std::min(size.columns, TextColumns);
  layout.rows = size.rows;
  layout.textRows = true;
  Centre(layout, size.columns, size.rows);
  return layout;
}

// Pixels: the screen's own size, or smaller to fit; the canvas covers it with whole cells.
PictureLayout FitPixels(const TerminalSize& size, uint32_t rows) {
  PictureLayout layout;
  const uint32_t roomWidth = size.columns * size.cellWidth;
  const uint32_t roomHeight = rows * size.cellHeight;
  // Scale by the tighter of the two directions, never up.
  if (uint64_t{roomWidth} * ScreenHeight < uint64_t{roomHeight} * ScreenWidth) {
    layout.pixelWidth = std::min(ScreenWidth, roomWidth);
    layout.pixelHeight = layout.pixelWidth * ScreenHeight / ScreenWidth;
  } else {
    layout.pixelHeight = std::min(ScreenHeight, roomHeight);
    layout.pixelWidth = layout.pixelHeight * ScreenWidth / ScreenHeight;
  }
  layout.cellWidth = size.cellWidth;
  layout.cellHeight = size.cellHeight;
  layout.columns = CeilDiv(layout.pixelWidth, size.cellWidth);
  layout.rows = CeilDiv(layout.pixelHeight, size.cellHeight);
  Centre(layout, size.columns, rows);
  return layout;
}

}  // namespace

std::optional<PictureLayout> LayOutPicture(TerminalMode mode, const TerminalSize& reported) {
  if (reported.columns < MinColumns || reported.rows < MinRows) return {};
  TerminalSize size = reported;
  if (size.cellWidth == 0 || size.cellHeight == 0) {
    size.cellWidth = AssumedCellWidth;
    size.cellHeight = AssumedCellHeight;
  }
  const bool symbols = mode == TerminalMode::truecolor || mode == TerminalMode::colors256;
  if (!symbols) return FitPixels(size, size.rows - 1);
  const PictureLayout layout = FitSymbols(size, size.rows);
  return layout.columns >= TextColumns && layout.rows >= TextRows ? layout : FitTextRows(size);
}

}  // namespace vrk::hosts
