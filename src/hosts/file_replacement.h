#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "common/result.h"

namespace vrk::hosts {

// A new name, in the target's directory, for the temporary file a replacement writes first.
using TemporaryName = std::function<std::string()>;

// How many names a replacement tries before it gives up on finding a free one.
constexpr uint32_t TemporaryNameAttempts = 16;

// Writes `bytes` as the file at `target`, whole or not at all: into a fresh temporary file in the
// same directory, created exclusively and never through a symlink, synced and then renamed over
// the target. On any failure the target is as it was and no temporary is left, and the error
// says which step failed and why, for the caller to name the file. The new file has mode 0666
// less the umask, whatever the target's was.
Status ReplaceFile(const std::filesystem::path& target, std::span<const uint8_t> bytes);

// The same, with the temporary's names from `temporaryName` (random ones above).
Status ReplaceFile(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                   const TemporaryName& temporaryName);

}  // namespace vrk::hosts
