#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/data_file_format.h"

namespace vrk::nfo {

// The data file: the font, each byte scrambled with the key, then the logo stream.
std::vector<uint8_t> DataFileBytes(const FontBytes& font, std::span<const uint8_t> logoStream);

// The font of a data file of at least FontSize bytes, unscrambled.
FontBytes DataFileFont(std::span<const uint8_t> file);

// The logo stream is a GIF without its 13-byte header: this puts a header back, for giflib.
std::vector<uint8_t> GifOfLogoStream(std::span<const uint8_t> logoStream);

}  // namespace vrk::nfo
