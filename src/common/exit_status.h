#pragma once

#include <sysexits.h>

// How vrk-info and vrk-nfo end, besides the statuses 1 to 8 that the program on the emulated PC
// ends with (platform/error_code.h): the system's sysexits.h values where one fits.
namespace vrk::exit_status {

inline constexpr int Ok = EX_OK;
// vrk-nfo: an input it cannot use, or a data file with problems.
inline constexpr int Failed = 1;
// A command line that is not understood.
inline constexpr int Usage = EX_USAGE;
// Out of memory, or a fault of the program itself or of the emulated machine.
inline constexpr int Internal = EX_SOFTWARE;
// An output (a file, a site, standard output) that could not be written.
inline constexpr int CannotCreate = EX_CANTCREAT;

}  // namespace vrk::exit_status
