/*
 * Checks TextRecogniser, which is built from a font and reads a one-byte-per-pixel screen into
 * TextRuns. Each run holds the top-left corner of its first glyph, a colour and the text as code
 * points. Runs come back ordered by row, then by column. The tests show that it finds text in any
 * colour and over any background, keeps blanks inside a run and ignores drop shadows. They also
 * show that a repeated Recognise on a changed screen matches a fresh recogniser, that it reads the
 * program's own font, and that it finds nothing in the logo or in noise.
 */
#include "hosts/screen_text/text_recogniser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "support/drawn_text.h"
#include "support/font_watching_run.h"

namespace vrk::hosts {

// Found by gtest in the type's namespace, so a failed comparison shows each run readably. Code
// points from 0x80 up print as U+hex to keep the message ASCII, and std::dec restores decimal for
// the following numbers.
void PrintTo(const TextRun& run, std::ostream* out) {
  *out << "(" << run.x << ", " << run.y << ") colour " << int{run.colour} << " \"";
  for (const char32_t c : run.text) {
    if (c < 0x80) {
      *out << static_cast<char>(c);
    } else {
      *out << "U+" << std::hex << static_cast<uint32_t>(c) << std::dec;
    }
  }
  *out << "\"";
}

namespace {

constexpr uint32_t Width = ScreenWidth;
constexpr uint32_t Height = ScreenHeight;

using test::DefaultFont;
using test::Draw;

// The shadow is drawn first, offset two pixels right and one down, in colour 255, so the real text
// covers it wherever they overlap.
void DrawShadowed(std::vector<uint8_t>& screen, const FontBytes& font, uint32_t x, uint32_t y,
                  const std::string& text, uint8_t colour) {
  Draw(screen, font, x + 2, y + 1, text, 255);
  Draw(screen, font, x, y, text, colour);
}

TEST(TextRecogniser, FindsTextAnywhereInEachColourWithItsBlanksAndWithoutItsShadow) {
  const FontBytes font = DefaultFont();
  std::vector<uint8_t> screen(Width * Height, 255);
  // Rows 97 to 139 become a bar of colour 90 behind both shadowed lines, so their shadows show as
  // 255 on 90 and must still be left out.
  std::fill(screen.begin() + 97 * Width, screen.begin() + 140 * Width, 90);
  DrawShadowed(screen, font, 13, 101, "Hello,  odd world.", 0);
  DrawShadowed(screen, font, 411, 118, "x = 1; y = 2", 0);
  // Two colours on one grid, each in the other's blanks, over a bar.
  std::fill(screen.begin() + 455 * Width, screen.end(), 220);
  // The two draws share one grid, with blanks in each string where the other string has glyphs.
  // The colour-0 run is expected at 23, not 5, because its two leading blanks are not part of it:
  // 18 pixels for two cells. Blanks inside a run are kept.
  Draw(screen, font, 5, 462, "  - next      - exit", 0);
  Draw(screen, font, 5, 462, "\x19          ESC", 90);
  // A single glyph in the top-right corner shows that cells touching the screen's edges are read.
  Draw(screen, font, 631, 0, "\xE1", 7);  // at the screen's corner
  Draw(screen, font, 203, 301, "\x18\x1D", 250);

  TextRecogniser recogniser(font);
  // The two runs at row 462 have different colours and are ordered by x, 5 before 23.
  const std::vector<TextRun> expected = {
      {631, 0, 7, U"ß"},
      {13, 101, 0, U"Hello,  odd world."},
      {411, 118, 0, U"x = 1; y = 2"},
      {203, 301, 250, U"↑↔"},
      {5, 462, 90, U"↓          ESC"},
      {23, 462, 0, U"- next      - exit"},
  };
  EXPECT_EQ(recogniser.Recognise(screen), expected);
}

TEST(TextRecogniser, LooksAgainOnlyAtWhatChangedAndFindsWhatAFreshLookFinds) {
  const FontBytes font = DefaultFont();
  std::vector<uint8_t> screen(Width * Height, 255);
  TextRecogniser recogniser(font);
  // An empty screen gives no runs; the next calls then look again only at what differs from the
  // screen seen before.
  EXPECT_TRUE(recogniser.Recognise(screen).empty());
  DrawShadowed(screen, font, 100, 200, "first words", 0);
  DrawShadowed(screen, font, 100, 300, "second", 0);
  EXPECT_EQ(recogniser.Recognise(screen).size(), 2u);
  // One line replaced by another of a different length, one glyph changed in the other.
  std::fill(screen.begin() + 200 * Width, screen.begin() + 220 * Width, 255);
  DrawShadowed(screen, font, 100, 201, "more", 0);
  // Only the first cell of "second" is cleared (9 pixels by 18 rows) and redrawn as "S". The whole
  // run must then read "Second".
  for (uint32_t y = 300; y < 318; ++y) std::fill_n(&screen[y * Width + 100], 9, 255);
  DrawShadowed(screen, font, 100, 300, "S", 0);
  const std::vector<TextRun> expected = {{100, 201, 0, U"more"}, {100, 300, 0, U"Second"}};
  EXPECT_EQ(recogniser.Recognise(screen), expected);
  EXPECT_EQ(TextRecogniser(font).Recognise(screen), expected);

  // A line drawn on above a box-drawing glyph (whose top row has ink): that glyph is now part of a
  // drawing, though nothing in its box changed.
  Draw(screen, font, 300, 400, "\xB3\xB3 bars \xB3", 0);
  const std::vector<TextRun> withBars = recogniser.Recognise(screen);
  // Inking row 399 with the top row of the 0xB3 glyph joins it to a line above. The result must
  // then change although the glyph's own cell did not, so pixels just outside a cell have to count
  // as changes to it.
  for (uint32_t column = 0; column < GlyphWidth; ++column) {
    if (GlyphPixel(font, 0xB3, 0, column)) screen[399 * Width + 300 + column] = 0;
  }
  const std::vector<TextRun> afterLine = recogniser.Recognise(screen);
  EXPECT_NE(afterLine, withBars);
  EXPECT_EQ(afterLine, TextRecogniser(font).Recognise(screen));
}

using vrk::test::RunWatchingTheFont;

// The run goes down twice to the Releases topic; the font the program read must equal DefaultFont,
// and its screen is then read with that font.
TEST(TextRecogniser, ReadsTheInfoPageInTheFontThatTheProgramRead) {
  const vrk::test::FontWatchingRun viewer = RunWatchingTheFont({"down", "down"});
  ASSERT_TRUE(viewer.font);
  EXPECT_EQ(*viewer.font, DefaultFont());
  TextRecogniser recogniser(*viewer.font);
  std::u32string all;
  for (const TextRun& run : recogniser.Recognise(viewer.screen)) all += run.text + U"\n";
  // The fragments span runs joined by newlines; the arrows and "- previos topic" come from
  // different colours on one help line.
  for (const std::u32string line :
       {U"Vorkel's info page V0.1ß\n", U"Releases\n", U"↓               ↑", U"- previos topic",
        U"VRK-RUST.ZIP Rust Belt Sun    / Quill        - chip tune\n"}) {
    EXPECT_NE(all.find(line), std::u32string::npos);
  }
}

TEST(TextRecogniser, FindsNoTextInTheLogoOrInNoise) {
  const FontBytes font = DefaultFont();
  const vrk::test::FontWatchingRun viewer = RunWatchingTheFont({});
  // The logo above the title, on the background.
  std::vector<uint8_t> logo(Width * Height, 255);
  // Rows 0 to 177 of the first screen, the logo above the title, are copied onto a blank 255 page.
  std::copy(viewer.screen.begin(), viewer.screen.begin() + 178 * Width, logo.begin());
  EXPECT_TRUE(TextRecogniser(font).Recognise(logo).empty());
  // Specks of a few colours.
  std::mt19937 random(1);
  // The seed is fixed, so the noise for two, four and sixteen colours is the same on every run.
  for (const uint32_t colours : {2u, 4u, 16u}) {
    std::vector<uint8_t> noise(Width * Height);
    for (uint8_t& pixel : noise) pixel = static_cast<uint8_t>(random() % colours);
    EXPECT_TRUE(TextRecogniser(font).Recognise(noise).empty()) << colours << " colours";
  }
}

}  // namespace
}  // namespace vrk::hosts
