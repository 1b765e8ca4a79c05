#pragma once

#include <string>

#include "common/result.h"

namespace vrk::hosts {

// The path that names standard output.
inline constexpr char StandardOutputPath[] = "-";

// Writes `text` to standard output when `path` is "-", else to the file at `path` as
// ReplaceFile does: a failure leaves whatever was there before.
Status WriteText(const std::string& text, const std::string& path);

}  // namespace vrk::hosts
