#pragma once

#include <filesystem>
#include <string>

namespace vrk::hosts {

struct ScreenshotFile {
  std::filesystem::path path;  // empty when no name was free
  std::string error;
};

// Claims the first free name vrk-info-0001.png, vrk-info-0002.png, ... in directory by creating
// the file, so that a screenshot never overwrites one taken before, even by another process.
ScreenshotFile ClaimScreenshotFile(const std::filesystem::path& directory);

}  // namespace vrk::hosts
