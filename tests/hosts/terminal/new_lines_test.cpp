#include "hosts/terminal/new_lines.h"

#include <gtest/gtest.h>

namespace vrk::hosts {
namespace {

TextLine Line(uint32_t y, const std::u32string& text, bool chosen = false) {
  return {.x = 20, .y = y, .text = text, .chosen = chosen};
}

// A title, a menu of two entries with `chosen` marked, and a panel of one line; each group on a
// background of its own.
ScreenText Screen(int chosen, const std::u32string& panelLine) {
  const TextGroup title{.background = 1, .lines = {Line(10, U"Title")}};
  const TextGroup menu{.background = 2,
                       .lines = {Line(40, U"Info", chosen == 0), Line(60, U"Members", chosen == 1)},
                       .list = true};
  const TextGroup panel{.background = 3, .lines = {Line(40, panelLine)}};
  return {title, menu, panel};
}

TEST(NewLines, FirstTheWholeTextThenOnlyWhatIsNew) {
  const ScreenText info = Screen(0, U"Hello ß");
  EXPECT_EQ(NewLines({}, info), "Title\n\n> Info\n  Members\n\nHello ß\n");
  EXPECT_EQ(NewLines(info, info), "");
  EXPECT_EQ(NewLines(info, Screen(1, U"Us")), "\n> Members\nUs\n");
  EXPECT_EQ(NewLines(info, Screen(0, U"Bye")), "\nBye\n");
  EXPECT_EQ(NewLines({}, {}), "");
}

}  // namespace
}  // namespace vrk::hosts
