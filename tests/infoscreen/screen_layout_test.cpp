/*
 * Tests drawing of the info screen on the emulated PC. The fixture opens VRK.NFO and loads its
 * font, as start-up does. SetupScreen then draws the logo, title, menu and help bar and sets the
 * first view, and MoveMenuHighlight moves the menu's highlight box. Results are checked as colour
 * indices read from the screen, along with the VGA DAC and border. A logo that cannot be decoded
 * makes the program exit with FileReadError after the screen has been cleared.
 */
#include "infoscreen/screen_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "resources/data_file.h"
#include "support/info_screen_rig.h"
#include "support/test_data_file.h"

namespace vrk::test {
namespace {

// The info screen on the emulated PC with VRK.NFO open and its font loaded, as start-up leaves it.
class ScreenLayoutTest : public ::testing::Test {
 protected:
  // decodableLogo selects test data with a good or a broken logo. The directory is declared first,
  // so it is built before rig and dataFile. The bounce buffer is allocated before the file is
  // opened and the font loaded, and each step must return Success.
  explicit ScreenLayoutTest(bool decodableLogo = true) : directory(decodableLogo) {
    Platform& platform = rig.machine.platform;
    platform.AllocBounceBuffer();
    EXPECT_EQ(OpenDataFile(platform, dataFile), Success);
    EXPECT_EQ(LoadFont(platform, dataFile), Success);
  }
  // SetupScreen uses the handle that the constructor's OpenDataFile stored in dataFile.
  void DrawFixedScreen() { SetupScreen(rig.info, decoder, dataFile.handle); }
  uint8_t At(uint32_t x, uint32_t y) const { return rig.ScreenAt(x, y); }

  DataFileDirectory directory;
  InfoScreenRig rig;
  DataFile dataFile;
  LogoDecoder decoder;
};

// After setup there are four topics, the view starts at offset 0 on a page mark, and the next line
// is 1.
TEST_F(ScreenLayoutTest, SetupScreenDrawsTheFixedScreenAndSetsTheFirstView) {
  DrawFixedScreen();
  const ViewState& view = rig.info.view;
  EXPECT_EQ(view.topicCount, 4);
  EXPECT_EQ(PageText[view.viewStart], PageMark);
  EXPECT_EQ(view.viewStart, 0u);
  EXPECT_EQ(view.nextLine, 1u);

  struct Pixel {
    uint32_t x, y;
    uint8_t colour;
    const char* what;
  };
  // The logo occupies x 120..519 and y 0..199, so the logo pixel at screen (x, y) is
  // TestLogoPixel(x - 120, y). For example, x 218 gives 98 and x 425 gives 305.
  const Pixel pixels[] = {
      {120, 0, TestLogoPixel(0, 0), "logo top left"},
      {519, 199, TestLogoPixel(399, 199), "logo bottom right"},
      {119, 0, 255, "left of the logo"},
      {520, 199, 255, "right of the logo"},
      {210, 180, 250, "first title glyph"},
      {218, 180, TestLogoPixel(98, 180), "logo in the gap between title glyphs"},
      {424, 195, 250, "last title column"},
      {425, 195, TestLogoPixel(305, 195), "logo right of the title"},
      {0, 225, 0, "menu frame, top left"},
      {89, 429, 0, "menu frame, bottom right"},
      {1, 226, 53, "menu face"},
      {88, 428, 53, "menu face"},
      {3, 232, 7, "highlight box of Info"},
      {87, 252, 7, "highlight box of Info"},
      {3, 262, 53, "box of Members"},
      {10, 235, 0, "Info"},
      {18, 251, 255, "shadow of Info"},
      {10, 325, 0, "Credits"},
      {0, 460, 220, "help bar"},
      {639, 479, 220, "help bar"},
      {23, 462, 0, "first '-' of the help line"},
      {31, 478, 255, "its shadow"},
      {5, 462, 90, "down arrow"},
      {320, 462, 90, "'E' of ESC"},
      {545, 470, 220, "help bar right of the help line"},
      {95, 300, 255, "between the menu and the panel"},
      {639, 0, 255, "top right corner"},
  };
  for (const Pixel& pixel : pixels) {
    EXPECT_EQ(At(pixel.x, pixel.y), pixel.colour) << pixel.what;
  }
  const machine::Vga& vga = rig.machine.pc.vga();
  // The DAC holds three bytes per entry, so entry 255's red is at 255 * 3. 63 is the top of its
  // six-bit range.
  EXPECT_EQ(vga.Dac()[255 * 3], 63);  // the logo's entry 255, white in its grey table
  EXPECT_EQ(vga.Border(), 255);
}

// After the move, Info's old box at y 232..252 holds only face, text and shadow colours, with no
// highlight 7 left. The Members box at y 262..282 now shows 7.
TEST_F(ScreenLayoutTest, MovingTheHighlightRepaintsOnlyTheTwoBoxes) {
  DrawFixedScreen();
  rig.info.view.currentTopic = 2;
  MoveMenuHighlight(rig.info);
  EXPECT_EQ(rig.info.view.highlightedTopic, 2);
  for (uint32_t y = 232; y <= 252; ++y) {
    for (uint32_t x = 3; x <= 87; ++x) {
      const uint8_t pixel = At(x, y);
      ASSERT_TRUE(pixel == 53 || pixel == 0 || pixel == 255) << x << "," << y;
    }
  }
  EXPECT_EQ(At(3, 232), 53);
  EXPECT_EQ(At(10, 235), 0);
  EXPECT_EQ(At(3, 262), 7);
  EXPECT_EQ(At(87, 282), 7);
  EXPECT_EQ(At(10, 265), 0);
  EXPECT_EQ(At(18, 281), 255);
  // Pixels just outside both boxes are still menu face, and the frame at x 0 is still 0, so the
  // repaint stays within the two boxes.
  for (const auto& [x, y] :
       {std::pair{2u, 240u}, {88u, 240u}, {3u, 231u}, {3u, 253u}, {3u, 261u}, {3u, 283u}}) {
    EXPECT_EQ(At(x, y), 53) << "menu face at " << x << "," << y;
  }
  EXPECT_EQ(At(0, 240), 0);
}

// Builds the fixture on test data whose logo cannot be decoded.
class UndecodableLogoTest : public ScreenLayoutTest {
 protected:
  UndecodableLogoTest() : ScreenLayoutTest(false) {}
};

TEST_F(UndecodableLogoTest, EndsWithCodeSevenAfterClearingTheScreen) {
  // RunToExit runs the drawing until the program exits and yields its exit code.
  EXPECT_EQ(RunToExit([&] { DrawFixedScreen(); }), FileReadError);
  const std::string trace = rig.machine.TraceText();
  // The clear walks the window over every 64 KB of the screen before the logo is read.
  const size_t textMode = trace.find("int 10 in  eax=00000003");
  ASSERT_NE(textMode, std::string::npos);
  size_t moves = 0;
  for (size_t at = trace.find("eax=00004F05"); at < textMode;
       at = trace.find("eax=00004F05", at + 1)) {
    ++moves;
  }
  // A 640 x 480 screen of byte pixels is 307,200 bytes, which spans five 64 KB windows, so at
  // least four moves are needed.
  EXPECT_GE(moves, 4u);
  // Nothing after the clear: the DAC never took the logo's colours and the border is untouched.
  const machine::Vga& vga = rig.machine.pc.vga();
  // Unlike the successful setup, DAC entry 255's red stays 0 and the border is not 255.
  EXPECT_EQ(vga.Dac()[255 * 3], 0);
  EXPECT_NE(vga.Border(), 255);
}

}  // namespace
}  // namespace vrk::test
