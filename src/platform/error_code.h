#pragma once

#include <cstdint>

namespace vrk {

// Result of a start-up step: 0 for success, 1 to 8 select one of the fixed messages.
using ErrorCode = uint32_t;

inline constexpr ErrorCode Success = 0;
inline constexpr ErrorCode NotEnoughMemory = 1;
inline constexpr ErrorCode AllocationError = 2;
inline constexpr ErrorCode NoVga = 3;
inline constexpr ErrorCode NoVesa = 4;
inline constexpr ErrorCode ModeNotSupported = 5;
inline constexpr ErrorCode DataFileNotOpened = 6;
inline constexpr ErrorCode FileReadError = 7;
inline constexpr ErrorCode DpmiError = 8;

}  // namespace vrk
