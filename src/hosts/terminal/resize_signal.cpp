/*
 * Installs a SIGWINCH handler that only raises a flag, blocks the signal and keeps a mask without
 * it for ppoll; Take reads and clears the flag, and the destructor puts the previous handler back
 * and unblocks the signal.
 */
#include "hosts/terminal/resize_signal.h"

namespace vrk::hosts {
namespace {

volatile sig_atomic_t windowResized = 0;

void NoteResize(int) {
  windowResized = 1;
}

sigset_t ResizeOnly() {
  sigset_t resize;
  sigemptyset(&resize);
  sigaddset(&resize, SIGWINCH);
  return resize;
}

}  // namespace

ResizeSignal::ResizeSignal() {
  struct sigaction action {};
  action.sa_handler = NoteResize;
  sigemptyset(&action.sa_mask);
  sigaction(SIGWINCH, &action, &previousAction);
  const sigset_t resize = ResizeOnly();
  sigprocmask(SIG_BLOCK, &resize, &waitMask);
  // waitMask holds the mask from before blocking, with SIGWINCH taken out.
  sigdelset(&waitMask, SIGWINCH);
}

ResizeSignal::~ResizeSignal() {
  sigaction(SIGWINCH, &previousAction, nullptr);
  const sigset_t resize = ResizeOnly();
  sigprocmask(SIG_UNBLOCK, &resize, nullptr);
}

bool ResizeSignal::Take() {
  if (!windowResized) return false;
  windowResized = 0;
  return true;
}

}  // namespace vrk::hosts
