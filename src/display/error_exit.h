#pragma once

#include <string_view>

#include "platform/error_code.h"
#include "platform/platform.h"

namespace vrk {

// All eight messages, each between two '$' in the form DOS prints.
inline constexpr std::string_view ErrorMessages =
    "$not enought memory$memory allocation error$no VGA card present$no VESA support found$"
    "chosen VESA mode is not supported$data file can't be opened$file read error$DPMI error$";
inline constexpr std::string_view ErrorPrefix = "ERROR: $";
inline constexpr std::string_view LineEnds = "\n\r\n\r$";

// Back to text mode, one line naming the failure, and the end of the process with the code as
// its exit status.
[[noreturn]] void ErrorExit(Platform& platform, ErrorCode code);

}  // namespace vrk
