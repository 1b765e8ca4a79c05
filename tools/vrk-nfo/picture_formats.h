#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vrk::nfo {

// Which of libvips' readers a picture may reach: JPEG, PNG, GIF, WebP and TIFF, and SVG, HEIF and
// AVIF where libvips has them. Every other reader, and every operation libvips marks untrusted,
// is blocked for the rest of the run. Call once libvips has started.
void AllowOnlyPictureReaders();

// Whether one of the allowed readers takes the picture, asking those alone: a blocked reader's
// own test of its format may already run the library behind it.
bool AllowedReaderTakes(std::span<const uint8_t> bytes);

// Why a picture none of the allowed readers takes is refused: its format named where it is a
// known one, and what to do instead.
std::string RefusedFormatError(std::span<const uint8_t> bytes);

}  // namespace vrk::nfo
