#include "hosts/terminal/text_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "hosts/terminal/text_writer.h"

namespace vrk::hosts {
namespace {

constexpr uint32_t Width = 640;
constexpr uint32_t Height = 480;

PictureLayout TextRowsLayout(uint32_t columns, uint32_t rows) {
  PictureLayout layout;
  layout.columns = columns;
  layout.rows = rows;
  layout.textRows = true;
  return layout;
}

TEST(TextOverlay, WhereItStandsEachLineStartsInTheCellOfItsPlace) {
  const std::vector<uint8_t> screen(Width * Height, 90);
  const std::vector<TextRun> runs = {{100, 232, 0, U"Info"}, {109, 232, 7, U"x"}};
  PictureLayout layout;
  layout.columns = 80;
  layout.rows = 30;
  const TextPicture picture = PlaceText(screen, runs, layout);
  // One grid: the second run stands in the first one's second cell. The line's middle, row 240,
  // lies in row 15; column 104 in column 13.
  ASSERT_EQ(picture.text.size(), 1u);
  EXPECT_EQ(picture.text[0].row, 15u);
  EXPECT_EQ(picture.text[0].column, 13u);
  EXPECT_EQ(picture.text[0].text, U"Ixfo");
  EXPECT_EQ(picture.text[0].colours, (std::vector<uint8_t>{0, 7, 0, 0}));
  EXPECT_EQ(picture.text[0].backgrounds, std::vector<uint8_t>(4, 90));
  EXPECT_EQ(picture.bands.size(), 30u);
}

TEST(TextOverlay, InTextRowsEachLineHasARowInOrderAndTheRestShares) {
  std::vector<uint8_t> screen(Width * Height, 255);
  // A band of colour 3 under the second line: its background.
  std::fill(screen.begin() + 228 * Width, screen.begin() + 250 * Width, 3);
  const std::vector<TextRun> runs = {
      {10, 100, 0, U"first"},
      {10, 230, 0, U"second, a line far too long to fit in the picture"},
      {300, 235, 5, U"third"},
      {10, 462, 0, U"last"}};
  const TextPicture picture = PlaceText(screen, runs, TextRowsLayout(20, 12));

  ASSERT_EQ(picture.text.size(), 4u);
  std::vector<uint32_t> rows;
  for (const CellText& cells : picture.text) rows.push_back(cells.row);
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
  EXPECT_EQ(std::adjacent_find(rows.begin(), rows.end()), rows.end());  // a row each
  EXPECT_EQ(picture.text[1].text, U"second, a line far t");             // cut at the edge
  EXPECT_EQ(picture.text[1].column, 0u);
  EXPECT_EQ(picture.text[1].backgrounds, std::vector<uint8_t>(20, 3));
  EXPECT_EQ(picture.text[2].text, U"third");
  EXPECT_EQ(picture.text[2].column, 9u);
  // Every row of the picture shows some of the screen, the lines their own 16 rows.
  ASSERT_EQ(picture.bands.size(), 12u);
  for (const CellText& cells : picture.text) {
    EXPECT_EQ(picture.bands[cells.row].second - picture.bands[cells.row].first, 16u);
  }
  for (const auto& [top, bottom] : picture.bands) EXPECT_LT(top, bottom);
  // The text itself is gone from the picture: its place shows the background.
  EXPECT_EQ(picture.screen[236 * Width + 20], 3);
}

TEST(TextOverlay, WritesEachCharacterInItsColourOnItsBackground) {
  std::array<Rgb, 256> colours{};
  colours[1] = {255, 0, 0};
  colours[2] = {0, 0, 255};
  PictureLayout layout;
  layout.columns = 10;
  layout.rows = 2;
  layout.left = 3;
  layout.top = 5;
  const std::vector<CellText> text = {{1, 2, U"aß", {1, 1}, {2, 2}}};
  const std::vector<std::string> rows = WriteText(text, layout, colours, true);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], "\x1b[6;5H\x1b[38;2;255;0;0m\x1b[48;2;0;0;255ma\xC3\x9F\x1b[0m");
  EXPECT_EQ(WriteText(text, layout, colours, false)[1],
            "\x1b[6;5H\x1b[38;5;196m\x1b[48;5;21ma\xC3\x9F\x1b[0m");
}

}  // namespace
}  // namespace vrk::hosts
