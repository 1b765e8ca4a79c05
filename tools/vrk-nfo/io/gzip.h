#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/result.h"
#include "io/input_file.h"

namespace vrk::nfo {

// Whether `bytes` start as gzip data do.
bool IsGzip(std::span<const uint8_t> bytes);

// The gzip data `bytes` unpacked, every member of it, or why not: damaged data, or more than
// the input's maxBytes, found out as soon as it passes them (a few kilobytes of gzip can unpack
// to gigabytes).
Result<std::vector<uint8_t>> Gunzip(std::span<const uint8_t> bytes, const Input& input);

}  // namespace vrk::nfo
