#include "hosts/terminal/picture_layout.h"

#include <gtest/gtest.h>

namespace hosts {
namespace {

TEST(PictureLayout, SixelAtFullResolutionWhenTheTerminalIsLargeEnough) {
  // 100 x 40 cells of 10 x 20 pixels: 1000 x 780 pixels of room without the bottom row.
  const std::optional<PictureLayout> layout = FitPicture(TerminalMode::sixel, {100, 40, 10, 20});
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->pixelWidth, 640u);
  EXPECT_EQ(layout->pixelHeight, 480u);
  EXPECT_EQ(layout->columns, 64u);
  EXPECT_EQ(layout->rows, 24u);
  EXPECT_EQ(layout->left, 19u);
  EXPECT_EQ(layout->top, 8u);
}

TEST(PictureLayout, PixelsShrinkToASmallTerminalKeepingTheShape) {
  // Unknown cell size: 8 x 16 assumed, 400 x 304 pixels of room.
  const std::optional<PictureLayout> layout = FitPicture(TerminalMode::kitty, {50, 20, 0, 0});
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->pixelWidth, 400u);
  EXPECT_EQ(layout->pixelHeight, 300u);
  EXPECT_LE(layout->top + layout->rows - 1, 19u);
}

TEST(PictureLayout, SymbolsFillTheTerminalInTheScreensShape) {
  // Cells twice as high as wide: 4:3 needs 8 columns for every 3 rows.
  const std::optional<PictureLayout> wide = FitPicture(TerminalMode::truecolor, {200, 30, 0, 0});
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->columns, 80u);
  EXPECT_EQ(wide->rows, 30u);
  EXPECT_EQ(wide->left, 61u);
  const std::optional<PictureLayout> tall = FitPicture(TerminalMode::colors256, {80, 60, 0, 0});
  ASSERT_TRUE(tall);
  EXPECT_EQ(tall->columns, 80u);
  EXPECT_EQ(tall->rows, 30u);
  EXPECT_EQ(tall->top, 16u);
}

TEST(PictureLayout, TooSmallTerminalGetsNoPicture) {
  for (const TerminalMode mode : {TerminalMode::sixel, TerminalMode::truecolor}) {
    EXPECT_FALSE(FitPicture(mode, {MinColumns - 1, 50, 8, 16}));
    EXPECT_FALSE(FitPicture(mode, {200, MinRows - 1, 8, 16}));
    EXPECT_TRUE(FitPicture(mode, {MinColumns, MinRows, 8, 16}));
  }
}

}  // namespace
}  // namespace hosts
