#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "common/result.h"

namespace vrk::nfo {

// The whole file at `path`.
Result<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path);

// `bytes` as the file at `path`, whole or not at all (hosts::ReplaceFile): a failed write leaves
// what was there before, and a site being served never shows half a file.
Status WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace vrk::nfo
