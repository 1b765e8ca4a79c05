#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "common/result.h"

namespace vrk::nfo {

// The whole file at `path`.
Result<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path);

// `bytes` as the output at `path`, "-" for standard output (hosts::OutputFile): a failed write
// leaves what was there before.
Status WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace vrk::nfo
