#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/result.h"

namespace vrk::nfo {

// Runs the viewer headless on the emulated PC with dataFile as its VRK.NFO, presses keys (a
// --keys list, already checked), and takes the screen once they are done: a PNG as the viewer's
// --screenshot writes it, or why the viewer showed nothing (its own error line, or ours).
Result<std::vector<uint8_t>> Preview(std::span<const uint8_t> dataFile, const std::string& keys);

}  // namespace vrk::nfo
