#pragma once

#include <cstdint>

// The scan codes (set 1, as the keyboard controller hands them on, make codes) of the keys the
// info page answers to: what the program looks for, and what the hosts' table of PC keys sends.
namespace vrk::scan {

inline constexpr uint8_t Esc = 0x01;
inline constexpr uint8_t Up = 0x48;
inline constexpr uint8_t Left = 0x4B;
inline constexpr uint8_t Right = 0x4D;
inline constexpr uint8_t Down = 0x50;

}  // namespace vrk::scan
