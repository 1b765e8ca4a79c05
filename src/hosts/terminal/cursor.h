#pragma once

#include <cstdint>
#include <string>

namespace vrk::hosts {

// The sequence that puts the terminal's cursor at `row`, `column`, counted from 1.
inline std::string MoveTo(uint32_t row, uint32_t column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace vrk::hosts
