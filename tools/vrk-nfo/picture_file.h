#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/result.h"

namespace vrk::nfo {

// The largest picture file read: far above any photograph a logo is made from, and a bound on the
// memory a stranger's file takes before any reader looks at it.
constexpr uint64_t MaxPictureFileBytes = uint64_t{256} << 20;

// The bytes of the picture file at `path`; one larger than MaxPictureFileBytes is refused unread
// (or, when its size is not known beforehand, as a pipe's is not, once that much has been read).
Result<std::vector<uint8_t>> ReadPictureFile(const std::filesystem::path& path);

}  // namespace vrk::nfo
