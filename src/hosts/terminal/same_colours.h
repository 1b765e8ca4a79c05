#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "hosts/frames/dac_colour.h"

namespace vrk::hosts {

// `screen` with each index replaced by the first index of `colours` that holds the same colour:
// the picture is the same, and a picture in few colours, as the black end of a fade, is coded in
// few colours and a few bytes.
std::vector<uint8_t> MergeSameColours(std::span<const uint8_t> screen, const Palette& colours);

}  // namespace vrk::hosts
