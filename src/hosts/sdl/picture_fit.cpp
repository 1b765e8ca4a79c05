/*
 * Places the 640 x 480 picture: FittingScale picks the scale the window opens at from the desktop,
 * and FitPicture the centred rectangle the picture takes in an output of any size.
 */
#include "hosts/sdl/picture_fit.h"

#include <algorithm>

#include "machine/vga.h"

namespace vrk::hosts {
namespace {

constexpr int32_t Width = ScreenWidth;
constexpr int32_t Height = ScreenHeight;

PictureRect Centred(int32_t outputWidth, int32_t outputHeight, int32_t width, int32_t height) {
  return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

}  // namespace

uint32_t FittingScale(int32_t usableWidth, int32_t usableHeight, uint32_t maxScale) {
  const int32_t fits = std::min(usableWidth / Width, usableHeight / Height);
  // A desktop smaller than the picture gives fits 0, raised to 1, and a maxScale of 0 counts as 1;
  // for example 1920 x 1080 gives min(3, 2) = 2.
  return std::clamp<uint32_t>(static_cast<uint32_t>(std::max(fits, 1)), 1, std::max(maxScale, 1u));
}

PictureRect FitPicture(int32_t outputWidth, int32_t outputHeight) {
  if (outputWidth <= 0 || outputHeight <= 0) return {};
  const int32_t scale = std::min(outputWidth / Width, outputHeight / Height);
  if (scale >= 1) return Centred(outputWidth, outputHeight, Width * scale, Height * scale);
  // Smaller than the picture: whole 4:3 steps keep every row and column the same shape.
  const int32_t steps = std::min(outputWidth / 4, outputHeight / 3);
  return Centred(outputWidth, outputHeight, steps * 4, steps * 3);
}

}  // namespace vrk::hosts
