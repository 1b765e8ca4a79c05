#pragma once

#include <cstdint>

namespace vrk::hosts {

struct PictureRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const PictureRect&) const = default;
};

// The scale at which the window opens: the largest whole number at which 640 x 480 fits in the
// usable desktop, at most maxScale, and never less than 1.
uint32_t FittingScale(int32_t usableWidth, int32_t usableHeight, uint32_t maxScale);

// Where the 640 x 480 picture goes in an output of the given size, centred: at the largest whole
// scale that fits, or, in an output smaller than the picture, at the largest exact 4:3 size.
PictureRect FitPicture(int32_t outputWidth, int32_t outputHeight);

}  // namespace vrk::hosts
