/*
 * Tests BankedScreen, which draws into a 640 x 480 screen through a 64 KB window that is moved
 * bank by bank. Its output is compared with FlatScreen, which draws the same things pixel by pixel
 * into a plain array. DisplayMachine records every bank the window is moved to, so each test
 * checks both the pixels and the order of bank moves that each fill, copy, text or clear makes,
 * and the bank the window is left on. The cases cover drawings across a bank edge, calls that
 * reach off the screen, selecting the bank already selected, and every window granularity.
 */
#include "display/banked_screen.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "display_machine.h"

namespace vrk::test {
namespace {

// The screen as a plain 640 x 480 array, drawn pixel by pixel: what the banked drawing must give.
struct FlatScreen {
  // Row-major, ScreenWidth bytes per row, with no banks.
  std::vector<uint8_t> bytes;

  explicit FlatScreen(std::vector<uint8_t> start) : bytes(std::move(start)) {}

  void Fill(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint8_t colour) {
    for (uint32_t r = 0; r < height; ++r) {
      for (uint32_t c = 0; c < width; ++c) bytes[(y + r) * ScreenWidth + x + c] = colour;
    }
  }
  void Blit(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
            const std::vector<uint8_t>& source) {
    for (uint32_t r = 0; r < height; ++r) {
      for (uint32_t c = 0; c < width; ++c) {
        bytes[(y + r) * ScreenWidth + x + c] = source[r * width + c];
      }
    }
  }
  // Glyphs are eight pixels wide and GlyphHeight rows high, drawn 9 pixels apart, with bit 0x80 as
  // the leftmost pixel. Only set bits are written and clear bits leave the screen as it was. A
  // glyph's rows start at code * GlyphHeight in the font.
  void Text(uint32_t x, uint32_t y, const std::string& text, uint8_t colour, Font font) {
    for (uint32_t i = 0; i < text.size(); ++i) {
      // The cast through uint8_t makes characters above 0x7F index the font as 128 to 255.
      const uint32_t code = static_cast<uint8_t>(text[i]);
      for (uint32_t r = 0; r < GlyphHeight; ++r) {
        for (uint32_t j = 0; j < 8; ++j) {
          if (font[code * GlyphHeight + r] & (0x80 >> j)) {
            bytes[(y + r) * ScreenWidth + x + 9 * i + j] = colour;
          }
        }
      }
    }
  }
};

std::vector<uint8_t> Counting(uint32_t size) {
  std::vector<uint8_t> bytes(size);
  std::iota(bytes.begin(), bytes.end(), uint8_t{0});  // holds 0 every 256 bytes
  return bytes;
}

class BankedScreenTest : public ::testing::Test {
 protected:
  DisplayMachine machine;
  BankedScreen& screen = machine.screen;
  const std::array<uint8_t, FontSize> fontBytes = PatternFont();
  const Font font{fontBytes};
};

// A drawing near the edge of a bank, made on the banked screen and on the flat one.
struct EdgeCase {
  const char* what;
  void (*draw)(BankedScreen& screen, FlatScreen& expected, Font font);
  std::vector<uint16_t> moves;
  uint16_t windowAfter;
};

TEST_F(BankedScreenTest, DrawingAcrossABankEdgeIsWholeAndMovesTheWindowOnlyWhereItMust) {
  // Row 102 starts at byte 65,280, so the bank edge at 65,536 falls at x 256. A fill from x 200
  // crosses it once. A fill of x 0 to 255 ends row 102 on byte 65,535, and row 103 starts at
  // 65,920 in bank 1. The copy's move to bank 1 comes where a third row would begin. Text at (250,
  // 95) cuts row 102 of each 8-pixel glyph at x 256, so each of the five glyphs gives the moves 1
  // and then 0. At (247, 102) the first glyph crosses into bank 1 only at row 103, goes back to 0,
  // and the second glyph's top at byte 65,536 needs bank 1.
  const std::vector<EdgeCase> cases = {
      {"a fill of row 102 moves the window once inside the row",
       [](BankedScreen& screen, FlatScreen& expected, Font) {
         screen.ScreenFill(200, 102, 100, 1, 7);
         expected.Fill(200, 102, 100, 1, 7);
       },
       {1},
       1},
      {"a fill ending row 102 on the bank's last byte continues row 103 in bank 1",
       [](BankedScreen& screen, FlatScreen& expected, Font) {
         screen.ScreenFill(0, 102, 256, 2, 9);
         expected.Fill(0, 102, 256, 2, 9);
       },
       {1},
       1},
      {"a copy ending on a bank's last byte (rows 101 and 102 up to x = 255) stops there",
       [](BankedScreen& screen, FlatScreen& expected, Font) {
         const std::vector<uint8_t> source = Counting(256 * 2);
         screen.ScreenBlit(0, 101, 256, 2, source);
         expected.Blit(0, 101, 256, 2, source);
       },
       {1},
       1},
      // Rows 95 to 110 straddle byte 65,536; the first glyph's row 102 is cut in the middle.
      {"text across a bank edge is whole and returns to each glyph's top bank",
       [](BankedScreen& screen, FlatScreen& expected, Font font) {
         const std::string text = "Ab\x18\x19\x1D";
         screen.ScreenText(250, 95, text.c_str(), 0, font);
         expected.Text(250, 95, text, 0, font);
       },
       {1, 0, 1, 0, 1, 0, 1, 0, 1, 0},
       0},
      // (256, 102) is byte 65,536: the second glyph starts in bank 1.
      {"the glyph pitch carries the next glyph into the next bank",
       [](BankedScreen& screen, FlatScreen& expected, Font font) {
         screen.ScreenText(247, 102, "xy", 12, font);
         expected.Text(247, 102, "xy", 12, font);
       },
       {1, 0, 1},
       1},
  };
  // Each case starts at bank 0 with the recorded moves cleared, and compares against the screen as
  // the earlier cases left it.
  for (const EdgeCase& c : cases) {
    screen.SelectBank(0);
    machine.TakeBankMoves();
    FlatScreen expected(machine.ScreenBytes());
    c.draw(screen, expected, font);
    EXPECT_EQ(machine.TakeBankMoves(), c.moves) << c.what;
    EXPECT_EQ(machine.pc.vga().WindowPosition(), c.windowAfter) << c.what;
    EXPECT_EQ(machine.ScreenBytes(), expected.bytes) << c.what;
  }
}

struct RectangleCase {
  uint32_t x, y, width, height;
  std::vector<uint16_t> moves;
};

TEST_F(BankedScreenTest, WindowEndsOnTheBankWhereAFurtherRowWouldBegin) {
  // The last case starts at byte 64,539 in bank 0 and its row below begins at 262,939 in bank 4,
  // so it crosses banks 1 to 4 in turn.
  const std::vector<RectangleCase> cases = {
      {0, 0, 100, 103, {1}},  // the only call comes after the last row
      {0, 0, 100, 102, {}},   // (0, 102) is still in bank 0
      {0, 400, 640, 80, {4}},
      {539, 100, 101, 310, {1, 2, 3, 4}},
  };
  for (const RectangleCase& c : cases) {
    // A bank is the byte offset y * 640 + x shifted right by 16. endBank uses the row just below
    // the rectangle. For example, (0, 0, 100, 103) ends at byte 103 * 640 = 65,920, which is bank
    // 1.
    const auto startBank = static_cast<uint16_t>((c.y * ScreenWidth + c.x) >> 16);
    const uint32_t endBank = ((c.y + c.height) * ScreenWidth + c.x) >> 16;
    screen.SelectBank(startBank);
    machine.TakeBankMoves();
    screen.ScreenFill(c.x, c.y, c.width, c.height, 3);
    EXPECT_EQ(machine.TakeBankMoves(), c.moves) << "fill at y " << c.y;
    EXPECT_EQ(machine.pc.vga().WindowPosition(), endBank) << "fill at y " << c.y;

    screen.SelectBank(startBank);
    machine.TakeBankMoves();
    // A copy of the same rectangle must make the same moves as the fill and leave the window on
    // the same bank.
    screen.ScreenBlit(c.x, c.y, c.width, c.height, Counting(c.width * c.height));
    EXPECT_EQ(machine.TakeBankMoves(), c.moves) << "copy at y " << c.y;
    EXPECT_EQ(machine.pc.vga().WindowPosition(), endBank) << "copy at y " << c.y;
  }
}

TEST_F(BankedScreenTest, EmptyTextDrawsNothingButSelectsTheBankOfItsPosition) {
  const std::vector<uint8_t> before = machine.ScreenBytes();
  // Row 200 starts at byte 128,000, which is bank 1. That bank is selected even though the text is
  // empty.
  screen.ScreenText(0, 200, "", 0, font);
  EXPECT_EQ(machine.TakeBankMoves(), std::vector<uint16_t>{1});
  EXPECT_EQ(machine.ScreenBytes(), before);
}

TEST_F(BankedScreenTest, ClearSetsFiveWholeBanksAndLeavesBank5) {
  // The 307,200 screen bytes end inside bank 4, which covers bytes 262,144 to 327,679. The clear
  // still fills all of bank 4 with 0xFF and leaves the window on bank 5, whose bytes stay
  // untouched.
  screen.ScreenClear();
  EXPECT_EQ(machine.TakeBankMoves(), (std::vector<uint16_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(machine.pc.vga().WindowPosition(), 5);
  EXPECT_EQ(machine.ScreenBytes(), std::vector<uint8_t>(ScreenWidth * ScreenHeight, 0xFF));
  screen.SelectBank(4);
  const std::span<const uint8_t> bank4 = machine.platform.Linear(0xA0000, 0x10000);
  EXPECT_EQ(std::count(bank4.begin(), bank4.end(), 0xFF), 0x10000);
  screen.SelectBank(5);
  const std::span<const uint8_t> bank5 = machine.platform.Linear(0xA0000, 0x10000);
  EXPECT_EQ(std::count(bank5.begin(), bank5.end(), 0xFF), 0);

  machine.TakeBankMoves();
  // Row 460 starts at byte 294,400 in bank 4, so moving back from bank 5 takes a single move.
  screen.ScreenFill(0, 460, 640, 20, 1);
  EXPECT_EQ(machine.TakeBankMoves(), std::vector<uint16_t>{4});
}

TEST_F(BankedScreenTest, SelectingTheCurrentBankCallsNoBios) {
  // Selecting the bank already selected makes no BIOS call, so only the move to 3 and NextBank's
  // move to 4 are recorded.
  screen.SelectBank(0);
  screen.SelectBank(3);
  screen.SelectBank(3);
  screen.NextBank();
  EXPECT_EQ(machine.TakeBankMoves(), (std::vector<uint16_t>{3, 4}));
}

TEST_F(BankedScreenTest, CallsReachingOffTheScreenDrawNothingAndLeaveTheWindow) {
  const std::vector<uint8_t> before = machine.ScreenBytes();
  const std::vector<uint8_t> source = Counting(640 * 480);
  const std::vector<uint8_t> shortSource = Counting(99);
  // The calls cover: zero width or height, widths past the right edge, rows past the bottom,
  // coordinates that would wrap, a source too short for its rectangle, text whose second glyph
  // would pass x 640 or whose rows pass row 480, empty text at x 640, null text, and a glyph at
  // window offset 0x10000. Each must leave the pixels as they were. The moves are cleared after
  // SelectBank(4), so the move check covers only the last glyph call.
  screen.ScreenFill(0, 200, 0, 5, 1);
  screen.ScreenFill(0, 200, 5, 0, 1);
  screen.ScreenFill(0, 200, 641, 1, 1);
  screen.ScreenFill(600, 200, 41, 1, 1);
  screen.ScreenFill(0, 470, 10, 11, 1);
  screen.ScreenFill(0xFFFFFFFF, 200, 2, 1, 1);
  screen.ScreenFill(0, 0xFFFFFFFF, 2, 2, 1);
  screen.ScreenBlit(0, 200, 10, 10, shortSource);
  screen.ScreenBlit(1, 0, 640, 1, source);
  screen.ScreenText(632, 200, "ab", 1, font);
  screen.ScreenText(0, 465, "a", 1, font);
  screen.ScreenText(640, 200, "", 1, font);
  screen.ScreenText(0, 200, nullptr, 1, font);
  screen.ScreenGlyph('a', font, 1, 0x10000);
  screen.SelectBank(4);
  machine.TakeBankMoves();
  // Bank 4 plus offset 39,936 is byte 302,080, which is row 472.
  screen.ScreenGlyph('a', font, 1, 45056 - 8 * 640);  // its last row would be row 487
  EXPECT_EQ(machine.TakeBankMoves(), std::vector<uint16_t>{});
  EXPECT_EQ(machine.ScreenBytes(), before);
}

// Each granularity, 1 to 64 KB, passed to DisplayMachine must give the same bytes as the flat
// screen drawn once. The drawing includes a clear, copies the size of the logo and the panel,
// fills, and text that crosses bank edges.
TEST(BankedScreenGranularity, EveryGranularityGivesTheSameScreen) {
  const std::array<uint8_t, FontSize> fontBytes = PatternFont();
  const Font font{fontBytes};
  const std::vector<uint8_t> logo = Counting(400 * 200);
  const std::vector<uint8_t> panel = Counting(539 * 205);
  const auto draw = [&](BankedScreen& screen) {
    screen.ScreenClear();
    screen.ScreenBlit(120, 0, 400, 200, logo);
    screen.ScreenFill(0, 102, 640, 3, 0x35);
    screen.ScreenText(250, 95, "Vorkel \x18\x19\x1D", 0xFA, font);
    screen.ScreenBlit(100, 225, 539, 205, panel);
    screen.ScreenText(8, 462, "Esc ends", 0, font);
    screen.ScreenFill(632, 470, 8, 10, 7);
  };

  FlatScreen expected(std::vector<uint8_t>(ScreenWidth * ScreenHeight, 0xFF));
  expected.Blit(120, 0, 400, 200, logo);
  expected.Fill(0, 102, 640, 3, 0x35);
  expected.Text(250, 95, "Vorkel \x18\x19\x1D", 0xFA, font);
  expected.Blit(100, 225, 539, 205, panel);
  expected.Text(8, 462, "Esc ends", 0, font);
  expected.Fill(632, 470, 8, 10, 7);

  for (const uint32_t granularity : {1u, 2u, 4u, 8u, 16u, 32u, 64u}) {
    DisplayMachine machine(granularity);
    draw(machine.screen);
    EXPECT_EQ(machine.ScreenBytes(), expected.bytes) << granularity << " KB";
  }
}

}  // namespace
}  // namespace vrk::test
