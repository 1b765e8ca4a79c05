// What every host shares: the DAC's colours, the Esc key, and the clock that lags real time.

#include <gtest/gtest.h>

#include "hosts/frames/dac_colour.h"
#include "hosts/frames/emulated_clock.h"
#include "hosts/keys/pc_key.h"

namespace vrk::hosts {
namespace {

using machine::Nanoseconds;
constexpr Nanoseconds Millisecond = 1'000'000;

TEST(DacColour, SpreadsSixBitsOverTheWholeByteAndIgnoresTheTopTwo) {
  const struct {
    uint8_t dac;
    uint8_t widened;
  } cases[] = {{0, 0}, {1, 4}, {16, 65}, {32, 130}, {62, 251}, {63, 255}, {0xFF, 255}, {0x40, 0}};
  for (const auto& c : cases) EXPECT_EQ(WidenDac(c.dac), c.widened) << int{c.dac};
}

TEST(PcKey, EscIsScanCodeOnePressedAndReleased) {
  EXPECT_EQ(EscKeystroke, (KeyBytes{0x01, 0x81}));
  EXPECT_EQ(Keystroke("down"), (KeyBytes{0xE0, 0x50, 0xE0, 0xD0}));
}

TEST(EmulatedClock, ALateWaitHoldsTheClockAtItsDeadlineUntilTheNextWaitCatchesUp) {
  Nanoseconds real = 0;
  EmulatedClock clock([&real] { return real; });
  real += 4 * Millisecond;                   // the program ran late
  const Nanoseconds deadline = Millisecond;  // long past in real time

  clock.StartWait(deadline);
  clock.EndWait(deadline);
  EXPECT_GE(clock.Lag(), 2 * Millisecond);
  EXPECT_LT(clock.Now(), clock.RealNow() - 2 * Millisecond);  // the program finds its moment

  // A wait for a moment still ahead of the emulated clock takes back only what stays before it.
  const Nanoseconds lag = clock.Lag();
  clock.StartWait(clock.Now() + Millisecond / 2);
  EXPECT_LT(clock.Lag(), lag - Millisecond / 4);
  EXPECT_GT(clock.Lag(), Millisecond);

  // One far ahead takes back the whole lag, and so does the program's wait for a key.
  clock.StartWait(clock.RealNow() + 1000 * Millisecond);
  EXPECT_EQ(clock.Lag(), 0u);
  clock.EndWait(deadline);
  clock.CatchUp();
  EXPECT_EQ(clock.Lag(), 0u);
}

}  // namespace
}  // namespace vrk::hosts
