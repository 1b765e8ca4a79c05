#pragma once

#include <cstdint>

namespace vrk::hosts {

// The DAC keeps 6 bits a component; repeating the top bits below them spreads 0..63 over the whole
// 0..255, so that 63 is full white (255, not 252). Every host shows colours this way.
constexpr uint8_t WidenDac(uint8_t level) {
  const uint8_t six = level & 0x3F;
  return static_cast<uint8_t>((six << 2) | (six >> 4));
}

}  // namespace vrk::hosts
