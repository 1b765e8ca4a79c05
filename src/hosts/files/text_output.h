#pragma once

#include <string>

#include "common/result.h"

namespace vrk::hosts {

// Writes `text` as the output at `path` ("-" for standard output), as OutputFile writes: a failure
// leaves whatever was there before.
Status WriteText(const std::string& text, const std::string& path);

}  // namespace vrk::hosts
