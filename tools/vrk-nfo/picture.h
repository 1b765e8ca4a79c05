#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "role_colours.h"

namespace vrk::nfo {

// How a picture of another shape fills the logo's 400 x 200.
enum class Fit : uint8_t {
  contain,  // the whole picture, centred, the rest in the background colour
  cover,    // fills it, cut to the centre
  stretch,  // fills it, out of proportion
};

// A picture as the logo shows it: 400 x 200 pixels of sRGB, red, green and blue a byte each.
struct Picture {
  std::vector<uint8_t> rgb;
  uint32_t sourceWidth = 0;
  uint32_t sourceHeight = 0;
  std::string format;                 // what it was read as: "jpeg", "png", ...
  std::vector<std::string> warnings;  // what libvips noticed, such as damaged data
  std::string error;
};

// The most pixels a picture may have. A few bytes of header can claim a picture of billions of
// pixels, and some of libvips' readers (GIF's) fill a whole canvas of that size before anything
// is resized: 47 bytes of GIF took 10 s and 5.7 GB. A picture above this is refused unread.
constexpr uint64_t MaxPicturePixels = 100'000'000;

// Any picture libvips reads of at most MaxPicturePixels, turned upright, colour-managed to sRGB,
// resized to fit, and flattened onto the background colour where it is transparent.
Picture LoadPicture(std::span<const uint8_t> bytes, Fit fit, const Rgb& background);

}  // namespace vrk::nfo
