/*
 * Tests TextPanel drawing into a buffer that has a guard region filled with GuardByte on each
 * side, so any write past the panel changes a guard byte. Each test resets the panel, then draws
 * lines, glyphs or text. It reads the result back through At, which indexes rows of PanelWidth
 * bytes, or counts the pixels of one colour across Pixels().
 */
#include "infoscreen/text_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_data_file.h"

namespace vrk::test {
namespace {

constexpr uint32_t Guard = 4096;
constexpr uint8_t GuardByte = 0xA5;

// A panel with guard bytes on both sides, so that a write outside it shows.
class TextPanelTest : public ::testing::Test {
 protected:
  // Adding Guard skips the leading guard region, so At(0, 0) is the first panel byte.
  uint8_t At(uint32_t x, uint32_t y) const { return memory[Guard + y * PanelWidth + x]; }
  bool GuardsIntact() const {
    for (uint32_t i = 0; i < Guard; ++i) {
      // One loop checks both guard regions: the leading one at [0, Guard) and the trailing one
      // that starts right after the PanelSize panel bytes.
      if (memory[i] != GuardByte || memory[Guard + PanelSize + i] != GuardByte) return false;
    }
    return true;
  }
  uint32_t CountColour(uint8_t colour) const {
    uint32_t count = 0;
    // The comparison yields a bool, which adds 1 for each matching pixel.
    for (const uint8_t pixel : panel.Pixels()) count += pixel == colour;
    return count;
  }

  std::array<uint8_t, FontSize> font = SyntheticFont();
  std::vector<uint8_t> memory = std::vector<uint8_t>(PanelSize + 2 * Guard, GuardByte);
  // Members are initialised in declaration order, so font and memory exist before the panel takes
  // a span into the middle of memory.
  TextPanel panel{std::span(memory).subspan(Guard).first<PanelSize>(), Font(font)};
};

TEST_F(TextPanelTest, ResetDrawsTheBackgroundInsideABlackFrame) {
  panel.PanelReset();
  for (uint32_t y = 0; y < PanelHeight; ++y) {
    for (uint32_t x = 0; x < PanelWidth; ++x) {
      const bool frame = x == 0 || y == 0 || x == PanelWidth - 1 || y == PanelHeight - 1;
      ASSERT_EQ(At(x, y), frame ? PanelFrame : PanelBackground) << x << "," << y;
    }
  }
  EXPECT_TRUE(GuardsIntact());
}

TEST_F(TextPanelTest, HorizontalLinesSetExactlyTheirLength) {
  panel.PanelReset();
  // For 537, the pixel after the line is At(538, 10), the right frame column, so a line from x 1
  // reaches exactly up to the frame.
  for (const uint32_t length : {0u, 1u, 3u, 8u, 537u}) {
    panel.PanelHLine(1, 10, length, 7);
    EXPECT_EQ(CountColour(7), length);
    EXPECT_EQ(At(1 + length, 10), length == 537 ? PanelFrame : PanelBackground);
    // Redrawing in PanelBackground erases the line, so the next count sees only the next length.
    panel.PanelHLine(1, 10, length, PanelBackground);
  }
  // A line from x 0 covers the frame pixels too, so its count equals PanelWidth.
  panel.PanelHLine(0, 20, PanelWidth, 7);
  EXPECT_EQ(CountColour(7), PanelWidth);
}

TEST_F(TextPanelTest, LinesStopAtThePanelEdges) {
  panel.PanelReset();
  // Starting at 530, the line is cut after 9 pixels, at x 538, instead of continuing into the next
  // row.
  panel.PanelHLine(530, 10, 20, 7);  // would wrap onto row 11
  EXPECT_EQ(CountColour(7), 9u);
  EXPECT_EQ(At(0, 11), PanelFrame);
  // Rows 200 to 204 are the only ones left on the panel, so 5 pixels; the zero-length line adds
  // none.
  panel.PanelVLine(5, 200, 20, 8);
  panel.PanelVLine(6, 0, 0, 8);
  EXPECT_EQ(CountColour(8), 5u);
  // A start exactly at PanelWidth or PanelHeight is already outside the panel, so nothing is
  // drawn.
  panel.PanelHLine(PanelWidth, 0, 10, 9);
  panel.PanelVLine(0, PanelHeight, 10, 9);
  EXPECT_EQ(CountColour(9), 0u);
  EXPECT_TRUE(GuardsIntact());
}

TEST_F(TextPanelTest, GlyphBitSevenIsTheLeftmostPixel) {
  panel.PanelReset();
  // The assertions show that synthetic glyph 1 lights only the leftmost column and glyph 2 only
  // the rightmost, in all 16 rows from 30.
  panel.PanelGlyph(1, 3, 20, 30);
  panel.PanelGlyph(2, 4, 40, 30);
  for (uint32_t row = 30; row < 46; ++row) {
    for (uint32_t column = 0; column < 8; ++column) {
      EXPECT_EQ(At(20 + column, row), column == 0 ? 3 : PanelBackground);
      EXPECT_EQ(At(40 + column, row), column == 7 ? 4 : PanelBackground);
    }
  }
  EXPECT_EQ(At(20, 46), PanelBackground);
}

TEST_F(TextPanelTest, TextAdvancesNineColumnsAndEndsAtXPlus9nMinus2) {
  panel.PanelReset();
  panel.PanelText(12, 6, "", 3);
  EXPECT_EQ(CountColour(3), 0u);

  // Glyphs step 9 columns from x 12, so the 58th starts at 12 + 57 * 9 = 525 and ends at 532. Each
  // 'x' fills 8 by 16 pixels, which gives the total count.
  panel.PanelText(12, 6, std::string(58, 'x'), 3);
  EXPECT_EQ(At(532, 6), 3);
  EXPECT_EQ(At(533, 6), PanelBackground);
  EXPECT_EQ(At(537, 6), PanelBackground);
  EXPECT_EQ(At(538, 6), PanelFrame);
  EXPECT_EQ(At(19, 6), 3);
  EXPECT_EQ(At(20, 6), PanelBackground);  // the untouched ninth column
  EXPECT_EQ(At(21, 6), 3);
  EXPECT_EQ(CountColour(3), 58u * 8 * 16);
}

TEST_F(TextPanelTest, AShadowAndItsTextShowBothColours) {
  panel.PanelReset();
  // The shadow is drawn first, 2 columns right of and 1 row below the text. The text drawn later
  // overwrites it where the two overlap.
  panel.PanelText(12, 6, "x", 0xFF);
  panel.PanelText(10, 5, "x", 0);
  EXPECT_EQ(At(10, 5), 0);   // text only
  EXPECT_EQ(At(17, 20), 0);  // overlap: the text is on top
  EXPECT_EQ(At(18, 21), 0xFF);
  EXPECT_EQ(At(19, 6), 0xFF);  // shadow only
  EXPECT_EQ(At(12, 21), 0xFF);
}

TEST_F(TextPanelTest, TextPastTheEdgesIsCutAtThePanel) {
  panel.PanelReset();
  // Glyphs start at 500, 509 and so on, and are cut at x 538 and at row 204. That leaves 39
  // columns by 10 rows, minus the gap columns 507, 516, 525 and 534.
  panel.PanelText(500, 195, "abcdefgh", 3);  // past column 538 and row 204
  EXPECT_EQ(At(538, 195), 3);
  EXPECT_EQ(At(538, 204), 3);
  EXPECT_EQ(At(0, 196), PanelFrame);  // nothing wrapped onto the next rows
  EXPECT_EQ(At(1, 196), PanelBackground);
  EXPECT_EQ(CountColour(3), (PanelWidth - 500) * 10 - 4 * 10);  // four untouched columns
  EXPECT_TRUE(GuardsIntact());
}

}  // namespace
}  // namespace vrk::test
