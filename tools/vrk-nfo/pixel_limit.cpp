/*
 * Gives an empty string when width times height is within MaxPicturePixels, else a message with
 * the size; the 64-bit product cannot wrap.
 */
#include "pixel_limit.h"

namespace vrk::nfo {

std::string PixelLimitError(uint32_t width, uint32_t height) {
  if (uint64_t{width} * height <= MaxPicturePixels) return "";
  return std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
         std::to_string(MaxPicturePixels / 1'000'000) + " million that are read";
}

}  // namespace vrk::nfo
