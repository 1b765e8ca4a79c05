#include "hosts/terminal/picture_layout.h"

#include <gtest/gtest.h>

namespace vrk::hosts {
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

TEST(PictureLayout, SymbolsBelowEightyByThirtyGiveTheTextRowsOfTheirOwn) {
  const std::optional<PictureLayout> small = FitPicture(TerminalMode::truecolor, {80, 24, 0, 0});
  ASSERT_TRUE(small);
  EXPECT_TRUE(small->textRows);
  EXPECT_EQ(small->columns, 80u);
  EXPECT_EQ(small->rows, 24u);
  EXPECT_EQ(small->top, 1u);
  // Wider: the picture keeps the text's 80 columns, centred; narrower: it takes them all.
  const std::optional<PictureLayout> wide = FitPicture(TerminalMode::colors256, {120, 29, 0, 0});
  ASSERT_TRUE(wide);
  EXPECT_TRUE(wide->textRows);
  EXPECT_EQ(wide->columns, 80u);
  EXPECT_EQ(wide->left, 21u);
  const std::optional<PictureLayout> narrow = FitPicture(TerminalMode::truecolor, {60, 40, 0, 0});
  ASSERT_TRUE(narrow);
  EXPECT_TRUE(narrow->textRows);
  EXPECT_EQ(narrow->columns, 60u);
  EXPECT_EQ(narrow->rows, 40u);
  EXPECT_FALSE(FitPicture(TerminalMode::truecolor, {80, 30, 0, 0})->textRows);
}

TEST(PictureLayout, TooSmallTerminalGetsNoPicture) {
  for (const TerminalMode mode : {TerminalMode::sixel, TerminalMode::truecolor}) {
    EXPECT_FALSE(FitPicture(mode, {MinColumns - 1, 50, 8, 16}));
    EXPECT_FALSE(FitPicture(mode, {200, MinRows - 1, 8, 16}));
    EXPECT_TRUE(FitPicture(mode, {MinColumns, MinRows, 8, 16}));
  }
}

}  // namespace
}  // namespace vrk::hosts
