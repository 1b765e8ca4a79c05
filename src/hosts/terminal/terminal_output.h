#pragma once

#include <chrono>
#include <string_view>

namespace vrk::hosts {

// Writes all of `text` to `descriptor`, waiting while the terminal is slow to take it. Stops
// early only when the terminal is gone; whoever reads from it notices that.
void WriteAll(int descriptor, std::string_view text);

// Writes `text` to `descriptor` as far as the terminal takes it within `timeout`, and gives up
// on the rest: for what must be said on the way out, also from a signal handler (it calls only
// poll, write and clock_gettime).
void WriteWithin(int descriptor, std::string_view text, std::chrono::milliseconds timeout);

}  // namespace vrk::hosts
