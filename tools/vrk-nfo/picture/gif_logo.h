#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/result.h"
#include "picture/gif_codec.h"

namespace vrk::nfo {

struct LogoStream {
  std::vector<uint8_t> bytes;  // the GIF without its 13-byte header
  bool copied = false;         // the GIF's own bytes, or giflib's re-encoding
};

// The logo stream of a data file from any GIF of a 400 x 200 image: the GIF's own bytes when the
// viewer reads them as they are, else giflib's re-encoding.
Result<LogoStream> MakeLogoStream(std::span<const uint8_t> gif);

// The logo stream of a 400 x 200 image, encoded by giflib.
Result<LogoStream> EncodeLogoStream(const DecodedGif& image);

}  // namespace vrk::nfo
