#include "hosts/terminal/link_pace.h"

namespace vrk::hosts {
namespace {

using namespace std::chrono_literals;

// A frame that may be left out is sent when it takes the link at most this long: a fade then
// keeps to its time, its later steps not waiting behind its earlier ones.
constexpr std::chrono::duration<double> FrameBudget = 250ms;
// A frame this small says more about the link's delay than about its speed.
constexpr size_t SmallestMeasured = 4096;
// An answer that does not come in this long is not waited for any more (a terminal that has lost
// it), so that drawing never stops.
constexpr auto AnswerTimeout = 3s;

}  // namespace

bool LinkPace::Ready(Clock::time_point now) const {
  return !onItsWay || now - onItsWay->sentAt >= AnswerTimeout;
}

bool LinkPace::Fits(size_t bytes) const {
  return bytesPerSecond == 0 || static_cast<double>(bytes) / bytesPerSecond <= FrameBudget.count();
}

std::string_view LinkPace::Sent(size_t bytes, Clock::time_point now) {
  if (!answers) return {};
  onItsWay = Frame{bytes, now};
  return Query;
}

void LinkPace::TakeAnswers(std::string& input, Clock::time_point now) {
  for (size_t at = input.find(Answer); at != std::string::npos; at = input.find(Answer, at)) {
    input.erase(at, Answer.size());
    if (!onItsWay) continue;
    const std::chrono::duration<double> took = now - onItsWay->sentAt;
    if (onItsWay->bytes >= SmallestMeasured && took.count() > 0) {
      bytesPerSecond = static_cast<double>(onItsWay->bytes) / took.count();
    }
    onItsWay.reset();
  }
}

}  // namespace vrk::hosts
