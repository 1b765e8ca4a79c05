/*
 * Runs sigwait on a watcher thread for the two blocked signals, queues each under the mutex for
 * Take, and calls wake after each one it queues; the destructor stops the thread and restores the
 * caller's mask.
 */
#include "hosts/sdl/signal_watch.h"

#include <pthread.h>

namespace vrk::hosts {

SignalWatch::SignalWatch(std::function<void()> wake) : wake(std::move(wake)) {
  sigemptyset(&watched);
  sigaddset(&watched, SIGINT);
  sigaddset(&watched, SIGTERM);
  // Blocked before the thread starts, so the watcher inherits the block and sigwait can collect
  // the signals.
  pthread_sigmask(SIG_BLOCK, &watched, &previousMask);
  watcher = std::thread([this] { Watch(); });
}

SignalWatch::~SignalWatch() {
  {
    const std::lock_guard lock(mutex);
    stopping = true;
  }
  // Wakes the watcher from sigwait; it then sees stopping and returns without queueing or calling
  // wake.
  pthread_kill(watcher.native_handle(), SIGTERM);
  watcher.join();
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}

std::optional<int> SignalWatch::Take() {
  const std::lock_guard lock(mutex);
  if (received.empty()) return {};
  const int signal = received.front();
  received.pop_front();
  return signal;
}

void SignalWatch::Watch() {
  for (;;) {
    int signal = 0;
    if (sigwait(&watched, &signal) != 0) continue;
    {
      const std::lock_guard lock(mutex);
      if (stopping) return;
      received.push_back(signal);
    }
    wake();
  }
}

}  // namespace vrk::hosts
