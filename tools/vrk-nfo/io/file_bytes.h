#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "common/result.h"

namespace vrk::nfo {

// `bytes` as the output at `path`, "-" for standard output (hosts::OutputFile): a failed write
// leaves what was there before.
Status WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace vrk::nfo
