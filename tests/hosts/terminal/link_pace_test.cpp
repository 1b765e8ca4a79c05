/*
 * Tests LinkPace, which paces frames sent to a terminal. Sent returns a query to append after a
 * frame, or an empty string when the terminal does not answer queries. Ready stays false until
 * TakeAnswers removes the reply from the input, or until a few seconds pass. A large frame's round
 * trip sets a speed that Fits then uses to cap the next frame.
 */
#include "hosts/terminal/link_pace.h"

#include <gtest/gtest.h>

namespace vrk::hosts {
namespace {

using namespace std::chrono_literals;
using Clock = LinkPace::Clock;

// 100,000 bytes answered after 1 s measures 100 kB a second. At that speed 25,000 bytes fit and
// 26,000 do not.
TEST(LinkPace, AFrameOnItsWayHoldsBackTheNextUntilTheTerminalAnswers) {
  const Clock::time_point start;
  LinkPace pace(true);
  EXPECT_TRUE(pace.Ready(start));
  EXPECT_EQ(pace.Sent(100'000, start), LinkPace::Query);
  EXPECT_FALSE(pace.Ready(start + 500ms));
  std::string input = "\x1b[A\x1b[0n\x1b";
  pace.TakeAnswers(input, start + 1s);  // 100 kB a second
  EXPECT_EQ(input, "\x1b[A\x1b");       // the keys stay
  EXPECT_TRUE(pace.Ready(start + 1s));
  EXPECT_TRUE(pace.Fits(25'000));
  EXPECT_FALSE(pace.Fits(26'000));
}

// A lost answer stops blocking somewhere between 2 s and 3 s after sending.
TEST(LinkPace, ALostAnswerIsNotWaitedForLong) {
  const Clock::time_point start;
  LinkPace pace(true);
  pace.Sent(10, start);
  EXPECT_FALSE(pace.Ready(start + 2s));
  EXPECT_TRUE(pace.Ready(start + 3s));
}

TEST(LinkPace, ATerminalThatDoesNotAnswerIsNotAsked) {
  LinkPace pace(false);
  EXPECT_EQ(pace.Sent(100'000, Clock::time_point{}), "");
  EXPECT_TRUE(pace.Ready(Clock::time_point{}));
  EXPECT_TRUE(pace.Fits(10'000'000));  // the speed is not known
}

// After a 100-byte frame no speed is recorded, so even a large frame fits.
TEST(LinkPace, SmallFramesDoNotMeasureTheSpeed) {
  const Clock::time_point start;
  LinkPace pace(true);
  pace.Sent(100, start);
  std::string answer(LinkPace::Answer);
  pace.TakeAnswers(answer, start + 1s);
  EXPECT_TRUE(pace.Fits(1'000'000));
}

}  // namespace
}  // namespace vrk::hosts
