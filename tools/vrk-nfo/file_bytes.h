#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "common/result.h"

namespace vrk::nfo {

// `bytes` as the file at `path`, whole or not at all (hosts::ReplaceFile): a failed write leaves
// what was there before, and a site being served never shows half a file.
Status WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace vrk::nfo
