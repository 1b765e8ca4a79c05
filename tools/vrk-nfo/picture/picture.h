#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/result.h"
#include "picture/role_colours.h"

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
};

// A picture in a format the allowed readers take (picture_formats.h), of at most MaxPicturePixels
// (pixel_limit.h); an SVG packed with gzip or not, holding only its own drawing (svg_check.h);
// turned upright, colour-managed to sRGB, resized to fit, and flattened onto the
// background colour where it is transparent.
Result<Picture> LoadPicture(std::span<const uint8_t> bytes, Fit fit, const Rgb& background);

}  // namespace vrk::nfo
