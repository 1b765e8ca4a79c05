#pragma once

#include <cstdint>
#include <optional>

#include "hosts/terminal/terminal_mode.h"

namespace vrk::hosts {

// What the terminal reports about its size. The cell size in pixels is zero when unknown.
struct TerminalSize {
  uint32_t columns = 0;
  uint32_t rows = 0;
  uint32_t cellWidth = 0;
  uint32_t cellHeight = 0;
};

// Where and how large the 640 x 480 picture is drawn: a canvas of `columns` x `rows` cells of
// `cellWidth` x `cellHeight` pixels each, its top-left corner at cell (left, top), counted from 1.
// In the graphics protocols the picture is `pixelWidth` x `pixelHeight`, at full resolution
// unless the terminal is smaller. In symbols, a terminal too small to keep the screen's shape with
// room for its text takes the picture in `textRows`: every line of text gets a row of its own, and
// the rest of the screen shrinks to the rows left.
struct PictureLayout {
  uint32_t columns = 0;
  uint32_t rows = 0;
  uint32_t cellWidth = 0;
  uint32_t cellHeight = 0;
  uint32_t left = 1;
  uint32_t top = 1;
  uint32_t pixelWidth = 0;
  uint32_t pixelHeight = 0;
  bool textRows = false;

  bool operator==(const PictureLayout&) const = default;
};

// Smaller terminals get a message instead of a picture.
constexpr uint32_t MinColumns = 40;
constexpr uint32_t MinRows = 12;
// A picture of symbols this large shows the screen's text where it stands: a cell for each 8 x 16
// pixels, the size of a glyph.
constexpr uint32_t TextColumns = 80;
constexpr uint32_t TextRows = 30;

// The largest picture of the screen's shape that fits, centred; none when the terminal is below
// the minimum. Pictures in pixels leave the bottom row free: reaching it would scroll the terminal.
std::optional<PictureLayout> LayOutPicture(TerminalMode mode, const TerminalSize& size);

}  // namespace vrk::hosts
