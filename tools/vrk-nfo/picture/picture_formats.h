#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vrk::nfo {

// Which of libvips' readers a picture may reach: JPEG, PNG, GIF, WebP and TIFF, and SVG, HEIF and
// AVIF where libvips has them. Every other reader, and every operation libvips marks untrusted,
// is blocked for the rest of the run. Call once libvips has started.
void AllowOnlyPictureReaders();

// The formats of the allowed reader that takes the picture, as AllowedReaders names them
// ("JPEG", SvgReader, ...), or null when none does; asking those alone: a blocked reader's own
// test of its format may already run the library behind it. It is the reader libvips reads the
// picture with, unless libvips prefers a blocked one, which refuses it.
const char* AllowedReaderOf(std::span<const uint8_t> bytes);

// The SVG reader, as AllowedReaderOf names it.
inline constexpr std::string_view SvgReader = "SVG";

// Why a picture none of the allowed readers takes is refused: its format named where it is a
// known one, and what to do instead.
std::string RefusedFormatError(std::span<const uint8_t> bytes);

}  // namespace vrk::nfo
