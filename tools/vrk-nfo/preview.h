#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vrk::nfo {

struct PreviewResult {
  std::vector<uint8_t> png;  // the screen as the viewer's --screenshot writes it
  std::string error;         // why the viewer showed nothing: its own error line, or ours
};

// Runs the viewer headless on the emulated PC with dataFile as its VRK.NFO, presses keys (a
// --keys list, already checked), and takes the screen once they are done.
PreviewResult Preview(std::span<const uint8_t> dataFile, const std::string& keys);

}  // namespace vrk::nfo
