/*
 * Keeps the emulated clock's lag behind real time: it shrinks before each wait and grows after a
 * late one.
 */
#include "hosts/frames/emulated_clock.h"

#include <algorithm>

namespace vrk::hosts {

using machine::Nanoseconds;

EmulatedClock::RealTime EmulatedClock::SteadyTime() {
  return [start = std::chrono::steady_clock::now()] {
    return static_cast<Nanoseconds>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
  };
}

void EmulatedClock::StartWait(Nanoseconds deadline) {
  const Nanoseconds now = Now();
  // Lag shrinks by the time left until the deadline, but not below zero. For example, lag 50 with
  // 30 to go becomes 20, which puts Now() on the deadline.
  lag -= std::min(lag, deadline - std::min(deadline, now));
}

void EmulatedClock::EndWait(Nanoseconds deadline) {
  const Nanoseconds now = Now();
  if (now > deadline) lag += now - deadline;
}

}  // namespace vrk::hosts
