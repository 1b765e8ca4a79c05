#pragma once

#include <cstdint>

#include "common/result.h"

namespace vrk::nfo {

// The most pixels a picture may have. A few bytes of header can claim a picture of billions of
// pixels, and readers allocate what the header claims before they decode anything: libvips' GIF
// reader filled a canvas of 5.7 GB for 47 bytes of GIF, giflib's DGifSlurp every frame whole. A
// picture above this is refused unread.
constexpr uint64_t MaxPicturePixels = 100'000'000;

// Whether a picture of width x height pixels is read, and why not.
Status CheckPixelLimit(uint32_t width, uint32_t height);

}  // namespace vrk::nfo
