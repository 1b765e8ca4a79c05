/*
 * Tests that a SignalWatch records SIGINT and SIGTERM sent to this process, hands them back one at
 * a time through Take in the order they arrived, and calls its wake callback once for each signal.
 */
#include "hosts/sdl/signal_watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

namespace vrk::hosts {
namespace {

// Delivery is asynchronous, so Take is polled every millisecond until a signal arrives or the
// limit passes. On timeout it returns an empty optional, so a lost signal fails the comparison
// instead of hanging the test.
std::optional<int> TakeWithin(SignalWatch& watch, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (std::optional<int> signal = watch.Take()) return signal;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return {};
}

TEST(SignalWatch, KeepsSigintAndSigtermInOrderAndWakesForEach) {
  std::atomic<int> wakes = 0;
  SignalWatch watch([&wakes] { ++wakes; });
  ASSERT_EQ(kill(getpid(), SIGINT), 0);
  EXPECT_EQ(TakeWithin(watch, std::chrono::seconds(5)), SIGINT);
  ASSERT_EQ(kill(getpid(), SIGTERM), 0);
  EXPECT_EQ(TakeWithin(watch, std::chrono::seconds(5)), SIGTERM);
  // Both signals have been taken, so nothing remains.
  EXPECT_EQ(watch.Take(), std::nullopt);
  EXPECT_EQ(wakes, 2);
}

}  // namespace
}  // namespace vrk::hosts
