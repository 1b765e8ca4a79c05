#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace vrk::hosts {

// Eight pixels of a row read as one word, the first in the low byte: the screen's text is found
// by comparing pixels eight at a time.
static_assert(std::endian::native == std::endian::little);

// A byte of ones, each byte's high bit: times a colour, and the mask of each byte's flag.
inline constexpr uint64_t EachByte = 0x0101010101010101ULL;
inline constexpr uint64_t HighBits = 0x8080808080808080ULL;

inline uint64_t EightPixels(const uint8_t* pixels) {
  uint64_t eight;
  std::memcpy(&eight, pixels, sizeof eight);
  return eight;
}

}  // namespace vrk::hosts
