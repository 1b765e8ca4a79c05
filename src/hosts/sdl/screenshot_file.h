#pragma once

#include <filesystem>
#include <string>

#include "common/result.h"

namespace vrk::hosts {

// Claims the first free name vrk-info-0001.png, vrk-info-0002.png, ... in directory by creating
// the file, so that a screenshot never overwrites one taken before, even by another process. A
// recording takes its own extension instead of .png, with numbers of its own.
Result<std::filesystem::path> ClaimScreenshotFile(const std::filesystem::path& directory,
                                                  const std::string& extension = ".png");

}  // namespace vrk::hosts
