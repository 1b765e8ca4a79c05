/*
 * Decides from a claimed width and height alone whether a picture may be read.
 */
#include "picture/pixel_limit.h"

#include <string>

namespace vrk::nfo {

Status CheckPixelLimit(uint32_t width, uint32_t height) {
  // Multiplied in 64 bits, so a large claimed size cannot wrap below the limit.
  if (uint64_t{width} * height <= MaxPicturePixels) return {};
  return Error{std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
               std::to_string(MaxPicturePixels / 1'000'000) + " million that are read"};
}

}  // namespace vrk::nfo
