#pragma once

#include <cstdint>

// The SVGA's display memory as the program sees it: a 64 KB window at 0xA0000 of linear memory,
// moved over 8 MiB of display memory in units of the card's granularity.
namespace vrk::display_memory {

inline constexpr uint32_t WindowBase = 0xA0000;
inline constexpr uint32_t WindowSize = 0x10000;
inline constexpr uint32_t Size = 8 * 1024 * 1024;

}  // namespace vrk::display_memory
