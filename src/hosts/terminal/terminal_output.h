#pragma once

#include <string_view>

namespace vrk::hosts {

// Writes all of `text` to `descriptor`, waiting while the terminal is slow to take it. Stops
// early only when the terminal is gone; whoever reads from it notices that.
void WriteAll(int descriptor, std::string_view text);

}  // namespace vrk::hosts
