#pragma once

#include "common/result.h"

namespace vrk::hosts {

// Flushes and closes standard output at the end of a program, as GNU tools do: an error when
// something printed could not be written (a full disk, /dev/full, a closed pipe's EIO), none when
// standard output was closed from the start and nothing was printed.
Status CloseStandardOutput();

}  // namespace vrk::hosts
