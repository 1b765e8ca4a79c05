#include "hosts/terminal/picture_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vrk::hosts {
namespace {

// What a layout is expected to be; a field left empty is not checked.
struct Expected {
  std::optional<uint32_t> columns{}, rows{}, left{}, top{}, pixelWidth{}, pixelHeight{};
  std::optional<bool> textRows{};
};

void ExpectLayout(const std::string& name, const PictureLayout& layout, const Expected& expected) {
  const auto check = [&](const char* field, const auto& want, const auto& got) {
    if (want) {
      EXPECT_EQ(got, *want) << name << ": " << field;
    }
  };
  check("columns", expected.columns, layout.columns);
  check("rows", expected.rows, layout.rows);
  check("left", expected.left, layout.left);
  check("top", expected.top, layout.top);
  check("pixelWidth", expected.pixelWidth, layout.pixelWidth);
  check("pixelHeight", expected.pixelHeight, layout.pixelHeight);
  check("textRows", expected.textRows, layout.textRows);
}

TEST(PictureLayout, FitsThePictureToTheTerminal) {
  const struct {
    std::string name;
    TerminalMode mode;
    TerminalSize size;
    Expected expected;
  } cases[] = {
      // 100 x 40 cells of 10 x 20 pixels: 1000 x 780 pixels of room without the bottom row.
      {"sixel at full resolution when the terminal is large enough",
       TerminalMode::sixel,
       {100, 40, 10, 20},
       {.columns = 64, .rows = 24, .left = 19, .top = 8, .pixelWidth = 640, .pixelHeight = 480}},
      // Unknown cell size: 8 x 16 assumed, 400 x 304 pixels of room.
      {"pixels shrink to a small terminal keeping the shape",
       TerminalMode::kitty,
       {50, 20, 0, 0},
       {.pixelWidth = 400, .pixelHeight = 300}},
      // Cells twice as high as wide: 4:3 needs 8 columns for every 3 rows.
      {"symbols fill a wide terminal in the screen's shape",
       TerminalMode::truecolor,
       {200, 30, 0, 0},
       {.columns = 80, .rows = 30, .left = 61}},
      {"symbols fill a tall terminal in the screen's shape",
       TerminalMode::colors256,
       {80, 60, 0, 0},
       {.columns = 80, .rows = 30, .top = 16}},
      // Below 80 x 30 symbols give the text rows of their own.
      {"small symbols",
       TerminalMode::truecolor,
       {80, 24, 0, 0},
       {.columns = 80, .rows = 24, .top = 1, .textRows = true}},
      // Wider: the picture keeps the text's 80 columns, centred; narrower: it takes them all.
      {"small and wide symbols",
       TerminalMode::colors256,
       {120, 29, 0, 0},
       {.columns = 80, .left = 21, .textRows = true}},
      {"small and narrow symbols",
       TerminalMode::truecolor,
       {60, 40, 0, 0},
       {.columns = 60, .rows = 40, .textRows = true}},
      {"symbols of 80 x 30", TerminalMode::truecolor, {80, 30, 0, 0}, {.textRows = false}},
  };
  for (const auto& c : cases) {
    const std::optional<PictureLayout> layout = LayOutPicture(c.mode, c.size);
    ASSERT_TRUE(layout) << c.name;
    ExpectLayout(c.name, *layout, c.expected);
  }
  // Pixels keep off the terminal's bottom row.
  const std::optional<PictureLayout> pixels = LayOutPicture(TerminalMode::kitty, {50, 20, 0, 0});
  EXPECT_LE(pixels->top + pixels->rows - 1, 19u);
}

TEST(PictureLayout, TooSmallTerminalGetsNoPicture) {
  for (const TerminalMode mode : {TerminalMode::sixel, TerminalMode::truecolor}) {
    EXPECT_FALSE(LayOutPicture(mode, {MinColumns - 1, 50, 8, 16}));
    EXPECT_FALSE(LayOutPicture(mode, {200, MinRows - 1, 8, 16}));
    EXPECT_TRUE(LayOutPicture(mode, {MinColumns, MinRows, 8, 16}));
  }
}

}  // namespace
}  // namespace vrk::hosts
