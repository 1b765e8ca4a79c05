/*
 * Maps each pixel through a table giving each index the lowest index of equal colour.
 */
#include "hosts/terminal/same_colours.h"

#include <array>
#include <map>

namespace vrk::hosts {

std::vector<uint8_t> MergeSameColours(std::span<const uint8_t> screen, const Palette& colours) {
  std::array<uint8_t, DacEntries> first{};
  std::map<Rgb, uint8_t> seen;
  for (uint32_t i = 0; i < DacEntries; ++i) {
    // emplace keeps the index already stored for a colour, so if entries 3 and 9 are both black, 9
    // maps to 3.
    first[i] = seen.emplace(colours[i], static_cast<uint8_t>(i)).first->second;
  }
  std::vector<uint8_t> merged(screen.size());
  for (size_t i = 0; i < screen.size(); ++i) merged[i] = first[screen[i]];
  return merged;
}

}  // namespace vrk::hosts
