#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace vrk::hosts {

// Keeps the frames sent within what the link to the terminal carries. Each frame is followed by
// a status query (CSI 5 n) that the terminal answers once it has taken in everything before it:
// until then the frame is on its way and no other is sent, so that the newest screen goes next
// and nothing queues up behind a slow link, however large the buffers along it. The answers also
// tell how fast the link is, so that a frame that may be left out (a step of a fade) is sent only
// when it arrives soon enough.
class LinkPace {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::string_view Query = "\x1b[5n";
  static constexpr std::string_view Answer = "\x1b[0n";

  // `answers`: whether the terminal answers queries (it answered at the start); without them
  // frames go as fast as the writes are taken.
  explicit LinkPace(bool answers) : answers(answers) {}

  // Whether an answer is still to come.
  bool Waiting() const { return onItsWay.has_value(); }
  // Whether a frame may be sent at `now`.
  bool Ready(Clock::time_point now) const;
  // Whether a frame of `bytes` that may be left out reaches the terminal soon enough.
  bool Fits(size_t bytes) const;
  // A frame of `bytes` is sent at `now`; what to write after it.
  std::string_view Sent(size_t bytes, Clock::time_point now);
  // Takes the terminal's answers out of what it sent (`input`), received at `now`.
  void TakeAnswers(std::string& input, Clock::time_point now);

 private:
  struct Frame {
    size_t bytes = 0;
    Clock::time_point sentAt;
  };

  bool answers;
  std::optional<Frame> onItsWay;
  double bytesPerSecond = 0;  // 0: not known yet
};

}  // namespace vrk::hosts
