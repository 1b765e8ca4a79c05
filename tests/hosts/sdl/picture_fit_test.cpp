/*
 * Checks how the 640×480 picture is placed in a window. FittingScale picks the largest whole scale
 * that fits the given size, capped by a limit and never below 1. FitPicture centres a whole-scale
 * picture, or shrinks it to an exact 4:3 size when the window is smaller than the picture.
 */
#include "hosts/sdl/picture_fit.h"

#include <gtest/gtest.h>

namespace vrk::hosts {

// Lets gtest print a rectangle as width x height at x,y when a comparison fails.
void PrintTo(const PictureRect& r, std::ostream* out) {
  *out << r.width << "x" << r.height << " at " << r.x << "," << r.y;
}

namespace {

// For 1920×1050, twice (1280×960) fits but three times (1920×1440) does not, so the scale is 2; at
// 959 rows even twice fails.
TEST(PictureFit, OpensAtTheLargestScaleThatFitsUpToTheLimit) {
  struct Case {
    int32_t width, height;
    uint32_t maxScale, scale;
  } const cases[] = {
      {1920, 1050, 3, 2},                     // a full-HD desktop less its panel
      {3840, 2100, 3, 3},                     // 4K: three is the limit
      {3840, 2100, 4, 4}, {1280, 960, 3, 2},  // exactly twice
      {1280, 959, 3, 1},  {800, 600, 3, 1},
      {320, 200, 3, 1},  // too small even for once: still once
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FittingScale(c.width, c.height, c.maxScale), c.scale) << c.width << "x" << c.height;
  }
}

TEST(PictureFit, KeepsWholeScalesCentredOnTheBorder) {
  EXPECT_EQ(FitPicture(640, 480), (PictureRect{0, 0, 640, 480}));
  EXPECT_EQ(FitPicture(1280, 960), (PictureRect{0, 0, 1280, 960}));
  // At 1920×1080 the scale is 2: 1280×960, centred at ((1920−1280)/2, (1080−960)/2) = (320, 60).
  EXPECT_EQ(FitPicture(1920, 1080), (PictureRect{320, 60, 1280, 960}));
  EXPECT_EQ(FitPicture(2000, 1000), (PictureRect{360, 20, 1280, 960}));  // the height decides
}

TEST(PictureFit, ShrinksToAnExact4To3SizeWhenSmallerThanThePicture) {
  // Sizes are multiples of 4 by 3. For 402×479, width 400 gives height 300 at x = 1 and y = 89,
  // half of 179 rounded down; 3×3 leaves width 0.
  EXPECT_EQ(FitPicture(400, 300), (PictureRect{0, 0, 400, 300}));
  EXPECT_EQ(FitPicture(500, 300), (PictureRect{50, 0, 400, 300}));
  EXPECT_EQ(FitPicture(402, 479), (PictureRect{1, 89, 400, 300}));
  EXPECT_EQ(FitPicture(3, 3).width, 0);
  EXPECT_EQ(FitPicture(0, 0), (PictureRect{}));
}

}  // namespace
}  // namespace vrk::hosts
