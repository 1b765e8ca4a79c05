#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "common/colour_table.h"
#include "common/result.h"

namespace vrk::nfo {

// An image as giflib decodes it: its first frame's pixels and the 256 colours they index.
struct DecodedGif {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;
  ColourTable colours{};     // red, green, blue; entries past the GIF's own are black
  uint32_t colourCount = 0;  // entries in the GIF's own table
};

Result<DecodedGif> DecodeGif(std::span<const uint8_t> gif);

// A GIF89a of one 400 x 200 image with a 256-entry global table, as giflib's encoder writes it.
Result<std::vector<uint8_t>> EncodeGif(const DecodedGif& image);

}  // namespace vrk::nfo
