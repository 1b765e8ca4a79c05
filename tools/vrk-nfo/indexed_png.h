#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>

#include "common/result.h"

namespace vrk::nfo {

// Writes an 8-bit indexed PNG with a 256-entry palette.
Status WriteIndexedPng(const std::filesystem::path& path, uint32_t width, uint32_t height,
                       std::span<const uint8_t> pixels, const std::array<uint8_t, 768>& rgb);

}  // namespace vrk::nfo
