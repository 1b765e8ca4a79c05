#pragma once

#include <chrono>
#include <functional>

#include "machine/vga.h"

namespace vrk::hosts {

// The emulated clock of a host whose time is real. The program waits for the retrace by polling
// a bit that stays set for only 64 microseconds; a host that wakes a little late, or spends a
// while drawing a frame, would let it pass and cost the program a whole frame. So a wait that
// ends late leaves the clock standing at the moment waited for, lagging real time by the
// lateness, and the next wait takes the lag back as far as it can without passing what the
// program waits for.
class EmulatedClock {
 public:
  // Where real time comes from: nanoseconds since some start, never going back.
  using RealTime = std::function<machine::Nanoseconds()>;
  // The steady clock, counted from when this is called.
  static RealTime SteadyTime();

  explicit EmulatedClock(RealTime realTime = SteadyTime()) : realTime(std::move(realTime)) {}

  machine::Nanoseconds RealNow() const { return realTime(); }
  machine::Nanoseconds Now() const { return RealNow() - lag; }
  // How far the clock is behind real time: while it is, frames are left out.
  machine::Nanoseconds Lag() const { return lag; }

  // Before waiting for `deadline`: catch up with real time, at most as far as the deadline.
  void StartWait(machine::Nanoseconds deadline);
  // After the wait: a clock that went past the deadline is held back to it.
  void EndWait(machine::Nanoseconds deadline);
  // Nothing waits for a moment (the program waits for a key): the clock is real time again.
  void CatchUp() { lag = 0; }

 private:
  RealTime realTime;
  machine::Nanoseconds lag = 0;
};

}  // namespace vrk::hosts
