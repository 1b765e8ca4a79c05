#pragma once

#include <signal.h>

namespace vrk::hosts {

// Notes SIGWINCH, the terminal's window changing size, while it lives. The signal is blocked
// except inside a wait that unblocks it (ppoll with WaitMask()), so that it always wakes that wait
// instead of slipping in between the check and the wait. One at a time.
class ResizeSignal {
 public:
  ResizeSignal();
  ~ResizeSignal();
  ResizeSignal(const ResizeSignal&) = delete;
  ResizeSignal& operator=(const ResizeSignal&) = delete;

  // Whether the window changed size since the last call.
  bool Take();
  // The signal mask to wait with: the process's own, SIGWINCH let through.
  const sigset_t* WaitMask() const { return &waitMask; }

 private:
  struct sigaction previousAction {};
  sigset_t waitMask{};
};

}  // namespace vrk::hosts
