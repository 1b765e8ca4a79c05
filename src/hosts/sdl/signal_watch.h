#pragma once

#include <signal.h>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace vrk::hosts {

// Catches SIGINT and SIGTERM on a thread of its own, keeps them for the main thread to take, and
// calls wake so that a main thread asleep in its event wait notices. A signal handler could do
// neither safely.
//
// Construct it before any other thread starts: it blocks the two signals in the calling thread,
// every thread started later inherits the block, and so only the watcher receives them.
class SignalWatch {
 public:
  explicit SignalWatch(std::function<void()> wake);
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // The oldest signal not taken yet.
  std::optional<int> Take();

 private:
  void Watch();

  sigset_t watched{};
  sigset_t previousMask{};
  std::function<void()> wake;
  std::mutex mutex;
  std::deque<int> received;
  bool stopping = false;
  std::thread watcher;
};

}  // namespace vrk::hosts
