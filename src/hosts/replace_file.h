#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/result.h"

namespace vrk::hosts {

// Writes `bytes` to a new file beside `path`, with the permissions the umask allows, and renames
// it there: a failure half way leaves whatever was at the path before, never a broken file. The
// error is the system's reason alone, for the caller to say which file it was.
Status ReplaceFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace vrk::hosts
