#include "hosts/terminal/border.h"

#include <gtest/gtest.h>

#include "hosts/terminal/ansi_colour.h"

namespace vrk::hosts {
namespace {

TEST(Border, NearestXterm256TakesTheCubeOrTheGreys) {
  EXPECT_EQ(NearestXterm256({0, 0, 0}), 16);
  EXPECT_EQ(NearestXterm256({255, 255, 255}), 231);
  EXPECT_EQ(NearestXterm256({255, 0, 0}), 196);
  EXPECT_EQ(NearestXterm256({95, 135, 175}), 16 + 36 + 2 * 6 + 3);
  EXPECT_EQ(NearestXterm256({128, 128, 128}), 244);  // grey 8 + 12 * 10
  EXPECT_EQ(NearestXterm256({20, 10, 40}), 233);     // a dark blue-black looks nearest grey 18
}

TEST(Border, PaintsEveryCellAroundThePictureAndNoneOfIt) {
  // A 4 x 2 picture at column 3, row 2 of an 8 x 4 terminal.
  PictureLayout layout;
  layout.columns = 4;
  layout.rows = 2;
  layout.left = 3;
  layout.top = 2;
  EXPECT_EQ(PaintBorder(layout, {8, 4, 0, 0}, {10, 20, 30}, true),
            "\x1b[48;2;10;20;30m"
            "\x1b[1;1H\x1b[2K"
            "\x1b[2;1H  \x1b[2;7H\x1b[K"
            "\x1b[3;1H  \x1b[3;7H\x1b[K"
            "\x1b[4;1H\x1b[2K"
            "\x1b[0m");
  // Flush against the edges, in 256 colours: nothing to paint but the rows below.
  layout.left = 1;
  layout.top = 1;
  layout.columns = 8;
  EXPECT_EQ(PaintBorder(layout, {8, 3, 0, 0}, {255, 0, 0}, false),
            "\x1b[48;5;196m\x1b[3;1H\x1b[2K\x1b[0m");
}

}  // namespace
}  // namespace vrk::hosts
