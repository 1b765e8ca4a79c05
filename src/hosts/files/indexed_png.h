#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/colour_table.h"
#include "common/result.h"

namespace vrk::hosts {

// An 8-bit indexed PNG of `width` x `height` palette indices, row by row from the top, with the
// 256 colours of `rgb` (red, green and blue bytes of each) as its palette.
Result<std::vector<uint8_t>> EncodeIndexedPng(uint32_t width, uint32_t height,
                                              std::span<const uint8_t> pixels,
                                              std::span<const uint8_t, ColourTableSize> rgb);

}  // namespace vrk::hosts
