#include "hosts/terminal/terminal_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace vrk::hosts {

void WriteAll(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(descriptor, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      pollfd out{descriptor, POLLOUT, 0};
      poll(&out, 1, -1);
      continue;
    }
    if (written <= 0) return;
    text.remove_prefix(static_cast<size_t>(written));
  }
}

// A byte at a time, each once poll says the terminal has room: a byte always fits then, so no
// write blocks, and the descriptor stays blocking (O_NONBLOCK would reach every process that
// shares the terminal's open file).
void WriteWithin(int descriptor, std::string_view text, std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + timeout;
  while (!text.empty()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return;
    pollfd out{descriptor, POLLOUT, 0};
    const int ready = poll(&out, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (out.revents & POLLOUT) == 0) return;
    const ssize_t written = write(descriptor, text.data(), 1);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal is gone
    text.remove_prefix(1);
  }
}

}  // namespace vrk::hosts
