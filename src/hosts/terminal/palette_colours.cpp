/*
 * Remembers which palette entries the terminal holds and in what colour: Set sends only the used
 * entries whose colour differs, in one OSC 4 sequence, and records them; Indexer maps a direct
 * colour to the nearest recorded entry.
 */
#include "hosts/terminal/palette_colours.h"

#include <limits>

namespace vrk::hosts {
namespace {

void AppendHex(std::string& out, uint8_t value) {
  constexpr std::string_view Digits = "0123456789abcdef";
  // High nibble first, so 0xA5 gives "a5".
  out += Digits[value >> 4];
  out += Digits[value & 0xF];
}

}  // namespace

std::string TerminalPalette::Set(std::span<const uint8_t> screen, uint8_t border,
                                 const Palette& now) {
  std::bitset<DacEntries> used;
  used.set(border);
  for (const uint8_t index : screen) used.set(index);
  std::string entries;
  for (uint32_t i = 0; i < now.size(); ++i) {
    // Entries the terminal already holds in the same colour are skipped, so repeating a call sends
    // nothing.
    if (!used[i] || (set[i] && colours[i] == now[i])) continue;
    entries += ';' + std::to_string(i) + ";#";
    for (const uint8_t level : now[i]) AppendHex(entries, level);
    colours[i] = now[i];
    set.set(i);
  }
  // One sequence sets them all: "OSC 4 ; index ; colour ; index ; colour ... ST".
  return entries.empty() ? std::string() : "\x1b]4" + entries + "\x1b\\";
}

ColourIndexer TerminalPalette::Indexer() const {
  return ColourIndexer([this](const Rgb& colour) {
    uint32_t best = std::numeric_limits<uint32_t>::max();
    uint8_t index = 0;
    // Squared RGB distance; an exact match (0) ends the search, and with no entry set the answer
    // stays 0.
    for (uint32_t i = 0; i < colours.size() && best != 0; ++i) {
      if (!set[i]) continue;
      uint32_t distance = 0;
      for (size_t c = 0; c < 3; ++c) {
        const int difference = int{colours[i][c]} - int{colour[c]};
        distance += static_cast<uint32_t>(difference * difference);
      }
      if (distance < best) {
        best = distance;
        index = static_cast<uint8_t>(i);
      }
    }
    return index;
  });
}

}  // namespace vrk::hosts
