#include "hosts/terminal/palette_colours.h"

#include <gtest/gtest.h>

#include <vector>

namespace vrk::hosts {
namespace {

TEST(TerminalPalette, SetsTheEntriesInUseThatTheTerminalDoesNotHold) {
  Palette colours{};
  colours[1] = {0x10, 0x20, 0x30};
  colours[7] = {0xFF, 0xFF, 0xFF};
  const std::vector<uint8_t> screen = {1, 1, 1};
  TerminalPalette palette;
  EXPECT_EQ(palette.Set(screen, 7, colours), "\x1b]4;1;#102030;7;#ffffff\x1b\\");
  EXPECT_EQ(palette.Set(screen, 7, colours), "");  // held already
  colours[1] = {0, 0, 0};
  colours[2] = {1, 2, 3};  // not in use
  EXPECT_EQ(palette.Set(screen, 7, colours), "\x1b]4;1;#000000\x1b\\");
  palette.Forget();
  EXPECT_EQ(palette.Set(screen, 7, colours), "\x1b]4;1;#000000;7;#ffffff\x1b\\");
}

TEST(TerminalPalette, DirectColoursBecomeTheNearestEntrySet) {
  Palette colours{};
  colours[5] = {200, 0, 0};
  colours[9] = {0, 0, 200};
  colours[10] = {198, 0, 0};  // nearer to the red below, but not in use
  TerminalPalette palette;
  const std::vector<uint8_t> screen = {5, 9};
  palette.Set(screen, 5, colours);
  ColourIndexer indexer = palette.Indexer();
  EXPECT_EQ(indexer.Index("\x1b[0m\x1b[38;2;199;0;0;48;2;0;1;190mA\x1b[2K\x1b[3;4H"),
            "\x1b[0m\x1b[38;5;5;48;5;9mA\x1b[2K\x1b[3;4H");
  // Indexed colours, and a direct colour cut short, are left as they are.
  EXPECT_EQ(indexer.Index("\x1b[1;38;5;17m\x1b[38;2;1m"), "\x1b[1;38;5;17m\x1b[38;2;1m");
}

}  // namespace
}  // namespace vrk::hosts
