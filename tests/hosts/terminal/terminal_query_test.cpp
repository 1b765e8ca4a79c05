/*
 * Tests how the terminal's replies to start-up queries are read. ParseAnswers turns device
 * attributes, the kitty graphics reply and a palette reply into TerminalAnswers.
 * TypedBesideAnswers strips those replies out so that keys typed meanwhile survive. Lacks and
 * ChooseMode combine the answers with forced options to settle a TerminalMode, and TakesOnlyLines
 * judges the terminal name.
 */
#include "hosts/terminal/terminal_query.h"

#include <gtest/gtest.h>

namespace vrk::hosts {
namespace {

// The answers count as given only once the device-attributes reply ends in 'c'. Sixel is
// recognised only when 4 appears as a whole parameter, so 14 does not count. Kitty requires the
// graphics reply to say OK.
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
  EXPECT_TRUE(ParseAnswers("\x1b]4;0;rgb:0000/0000/0000\x1b\\\x1b[?62c").palette);
  EXPECT_FALSE(plain.palette);
}

// Each case pairs the raw input with the bytes that should remain. An OSC reply may end with BEL
// or with ESC backslash. A reply cut short at the end is removed whole, while a trailing lone ESC
// is kept as typed.
TEST(TerminalQuery, KeysTypedAmongTheAnswersAreKept) {
  const struct {
    const char* received;
    const char* typed;
  } cases[] = {
      {"\x1b[B\x1b[?62;4c", "\x1b[B"},                           // Down before the answer
      {"\x1b_Gi=31;OK\x1b\\\x1b[A\x1b[?62c\x1b", "\x1b[A\x1b"},  // Up between, Esc after
      {"\x1b]4;0;rgb:0/0/0\a\x1b]4;0;rgb:0/0/0\x1b\\x", "x"},    // both ends of an OSC
      {"\x1b[?62;4", ""},                                        // an answer cut short
      {"\x1b_Gi=31;O", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TypedBesideAnswers(c.received), c.typed) << c.received;
}

// Lacks is true only when the terminal answered and its reply is missing the forced protocol. With
// no answer nothing is known, and iTerm2 and true colour are never queried, so they are never
// lacking.
TEST(TerminalQuery, AForcedProtocolIsLackingOnlyWhereTheAnswersShowIt) {
  const TerminalAnswers plain{.answered = true};
  EXPECT_TRUE(Lacks(plain, TerminalMode::kitty));
  EXPECT_TRUE(Lacks(plain, TerminalMode::sixel));
  EXPECT_FALSE(Lacks({.answered = true, .kitty = true}, TerminalMode::kitty));
  EXPECT_FALSE(Lacks({.answered = true, .sixel = true}, TerminalMode::sixel));
  EXPECT_FALSE(Lacks({}, TerminalMode::kitty));      // no answer: nothing is known
  EXPECT_FALSE(Lacks(plain, TerminalMode::iterm2));  // nothing asks for it
  EXPECT_FALSE(Lacks(plain, TerminalMode::truecolor));
}

// The positional answers read answered, sixel, kitty. Kitty wins when offered or forced; a forced
// iTerm2 beats offered sixel; sixel beats direct colour; and colors256 is the fallback.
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

// Only a null, empty or exactly "dumb" name qualifies; "dumb-emacs" does not.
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
