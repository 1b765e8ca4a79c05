#pragma once

#include <bitset>
#include <cstdint>
#include <span>
#include <string>

#include "hosts/frames/dac_colour.h"
#include "hosts/terminal/colour_indexer.h"

namespace vrk::hosts {

// The terminal's 256-colour palette set to the screen's (OSC 4), so that cells are drawn in the
// screen's own indices: colours are then exact, and a change of the palette alone, as in a fade,
// is a few bytes a colour instead of a redraw. Only the entries the screen uses are set.
class TerminalPalette {
 public:
  // Sets the entries that `screen` and the `border` use to their colours in `colours`, where
  // the terminal does not hold them already.
  std::string Set(std::span<const uint8_t> screen, uint8_t border, const Palette& colours);
  // The terminal holds its own palette again.
  void Forget() { set.reset(); }

  // Draws direct colours in the entry set that is nearest to each; valid while the palette is.
  ColourIndexer Indexer() const;

 private:
  Palette colours{};
  std::bitset<DacEntries> set;
};

}  // namespace vrk::hosts
