#pragma once

#include <chafa.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "hosts/frames/dac_colour.h"
#include "hosts/terminal/picture_layout.h"
#include "hosts/terminal/terminal_mode.h"

namespace vrk::hosts {

// Turns a picture into what the terminal draws, with libchafa: character cells in direct colours
// (made 256 colours by a ColourIndexer), or one image in the iTerm2 protocol.
class ChafaRenderer {
 public:
  // `mode` is iterm2 for the image, anything else for the cells.
  ChafaRenderer(TerminalMode mode, const PictureLayout& layout);

  // `rgba` is a picture 640 pixels wide, 4 bytes a pixel, stretched to the canvas. Returns one
  // string per canvas row for character cells, a single string for an image; each starts at the
  // left of its row.
  std::vector<std::string> Render(std::span<const uint8_t> rgba);

 private:
  struct Unref {
    void operator()(ChafaCanvas* canvas) const { chafa_canvas_unref(canvas); }
    void operator()(ChafaTermInfo* info) const { chafa_term_info_unref(info); }
  };

  bool symbols;
  std::unique_ptr<ChafaTermInfo, Unref> termInfo;
  std::unique_ptr<ChafaCanvas, Unref> canvas;
};

// The screen's palette indices as the RGBA pixels Render takes.
std::vector<uint8_t> ToRgba(std::span<const uint8_t> screen, const Palette& colours);

}  // namespace vrk::hosts
