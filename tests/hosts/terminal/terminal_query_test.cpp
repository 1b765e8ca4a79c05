#include "hosts/terminal/terminal_query.h"

#include <gtest/gtest.h>

namespace vrk::hosts {
namespace {

TEST(TerminalQuery, AnswersNameTheGraphicsOnOffer) {
  const TerminalAnswers plain = ParseAnswers("\x1b[?1;2c");
  EXPECT_TRUE(plain.answered);
  EXPECT_FALSE(plain.sixel);
  EXPECT_FALSE(plain.kitty);
  EXPECT_TRUE(ParseAnswers("\x1b[?62;4;22c").sixel);
  EXPECT_FALSE(ParseAnswers("\x1b[?64;14;22c").sixel);  // 14 is not 4
  const TerminalAnswers kitty = ParseAnswers("\x1b_Gi=31;OK\x1b\\\x1b[?62;c");
  EXPECT_TRUE(kitty.kitty);
  EXPECT_TRUE(kitty.answered);
  EXPECT_FALSE(ParseAnswers("\x1b_Gi=31;ENOTSUPPORTED\x1b\\\x1b[?62;c").kitty);
  EXPECT_FALSE(ParseAnswers("\x1b[?62;4").answered);  // not complete yet
}

TEST(TerminalQuery, BestModeComesFirst) {
  const TerminalAnswers none{true, false, false};
  EXPECT_EQ(ChooseMode({true, true, true}, {}), TerminalMode::kitty);
  EXPECT_EQ(ChooseMode(none, {.kitty = true}), TerminalMode::kitty);
  EXPECT_EQ(ChooseMode({true, true, false}, {.iterm2 = true}), TerminalMode::iterm2);
  EXPECT_EQ(ChooseMode({true, true, false}, {.directColour = true}), TerminalMode::sixel);
  EXPECT_EQ(ChooseMode(none, {.sixel = true}), TerminalMode::sixel);
  EXPECT_EQ(ChooseMode(none, {.directColour = true}), TerminalMode::truecolor);
  EXPECT_EQ(ChooseMode(none, {}), TerminalMode::colors256);
}

TEST(TerminalQuery, OnlyADumbOrUnnamedTerminalTakesOnlyLines) {
  for (const char* term : {static_cast<const char*>(nullptr), "", "dumb"}) {
    EXPECT_TRUE(TakesOnlyLines(term)) << (term ? term : "unset");
  }
  for (const char* term : {"linux", "xterm-256color", "dumb-emacs", "vt100"}) {
    EXPECT_FALSE(TakesOnlyLines(term)) << term;
  }
}

}  // namespace
}  // namespace vrk::hosts
