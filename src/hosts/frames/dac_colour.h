#pragma once

#include <array>
#include <cstdint>

namespace vrk::hosts {

// The DAC keeps 6 bits a component; repeating the top bits below them spreads 0..63 over the whole
// 0..255, so that 63 is full white (255, not 252). Every host shows colours this way.
constexpr uint8_t WidenDac(uint8_t level) {
  const uint8_t six = level & 0x3F;
  return static_cast<uint8_t>((six << 2) | (six >> 4));
}

inline constexpr uint32_t DacEntries = 256;
using Dac = std::array<uint8_t, DacEntries * 3>;  // red, green and blue of each, 6 bits each
using Rgb = std::array<uint8_t, 3>;
using Palette = std::array<Rgb, DacEntries>;  // the DAC in 8-bit colours
static_assert(sizeof(Palette) == sizeof(Dac), "a palette is its 768 bytes, as a PNG stores it");

// The colour the DAC shows for one index.
constexpr Rgb DacColour(const Dac& dac, uint8_t index) {
  const uint32_t at = index * 3u;
  return {WidenDac(dac[at]), WidenDac(dac[at + 1]), WidenDac(dac[at + 2])};
}

constexpr Palette DacPalette(const Dac& dac) {
  Palette palette{};
  for (uint32_t i = 0; i < DacEntries; ++i) palette[i] = DacColour(dac, static_cast<uint8_t>(i));
  return palette;
}

}  // namespace vrk::hosts
