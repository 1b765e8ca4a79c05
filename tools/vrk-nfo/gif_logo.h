#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vrk::nfo {

// An image as giflib decodes it: its first frame's pixels and the 256 colours they index.
struct DecodedGif {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;
  std::array<uint8_t, 768> colours{};  // red, green, blue; entries past the GIF's own are black
  uint32_t colourCount = 0;            // entries in the GIF's own table
  std::string error;
};

DecodedGif DecodeGif(std::span<const uint8_t> gif);

// A GIF89a of one 400 x 200 image with a 256-entry global table, as giflib's encoder writes it.
std::vector<uint8_t> EncodeGif(const DecodedGif& image);

struct LogoStream {
  std::vector<uint8_t> bytes;  // the GIF without its 13-byte header
  bool copied = false;         // the GIF's own bytes, or giflib's re-encoding
  std::string error;
};

// The logo stream of a data file from any GIF of a 400 x 200 image.
LogoStream MakeLogoStream(std::span<const uint8_t> gif);

// The logo stream of a 400 x 200 image, encoded by giflib.
LogoStream EncodeLogoStream(const DecodedGif& image);

}  // namespace vrk::nfo
