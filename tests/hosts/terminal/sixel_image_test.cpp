#include "hosts/terminal/sixel_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace vrk::hosts {
namespace {

TEST(SixelImage, EachIndexIsARegisterOfItsExactColourInPercent) {
  Palette colours{};
  colours[3] = {255, 0, 0};
  colours[200] = {WidenDac(31), WidenDac(32), 0};  // levels one step apart stay apart
  // 4 x 7: index 3 above, 200 in the bottom row, below the first six.
  std::vector<uint8_t> pixels(4 * 7, 3);
  for (size_t x = 0; x < 4; ++x) pixels[6 * 4 + x] = 200;
  const std::string sixel = SixelImage({pixels, 4}, colours, {0, 7});
  EXPECT_EQ(sixel,
            "\x1bP0;1;0q\"1;1;4;7"
            "#3;2;100;0;0#200;2;49;51;0"
            "#3!4~-#200!4@\x1b\\");
}

TEST(SixelImage, RunsAreCountedAndEmptyEndsLeftOut) {
  const Palette colours{};
  std::vector<uint8_t> pixels(10, 1);
  pixels[8] = pixels[9] = 2;
  EXPECT_EQ(SixelImage({pixels, 10}, colours, {0, 1}),
            "\x1bP0;1;0q\"1;1;10;1#1;2;0;0;0#2;2;0;0;0#1!8@$#2!8?@@\x1b\\");
}

TEST(SixelImage, BandsStartAtACellAndAreWholeSixelsWithinThePicture) {
  struct Case {
    ScreenRows changed;
    uint32_t cellHeight;
    uint32_t height;
    ScreenRows band;
  };
  const Case cases[] = {
      {{0, 480}, 16, 480, {0, 480}},
      {{100, 110}, 16, 480, {96, 114}},   // cell 6, three sixels
      {{470, 480}, 16, 480, {432, 480}},  // from cell 27 it would end at 486: a cell up, twice
      {{300, 301}, 20, 480, {300, 306}},
      {{470, 475}, 16, 475, {464, 475}},  // a picture not whole sixels tall ends where it ends
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SixelBand(c.changed, c.cellHeight, c.height), c.band)
        << c.changed.first << ".." << c.changed.end << " in cells of " << c.cellHeight;
  }
}

TEST(SixelImage, ShrinkingKeepsTheScreensOwnIndices) {
  std::vector<uint8_t> screen(640 * 480);
  for (size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<uint8_t>(i % 640 / 3);
  const std::vector<uint8_t> shrunk = ShrinkIndices(screen, 320, 240);
  ASSERT_EQ(shrunk.size(), 320u * 240);
  EXPECT_EQ(shrunk[0], 0);
  EXPECT_EQ(shrunk[319], 212);             // column 638
  EXPECT_EQ(shrunk[320 * 239 + 100], 66);  // column 200
}

}  // namespace
}  // namespace vrk::hosts
