#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"

namespace vrk::nfo {

// What a file vrk-nfo reads is taken for, and the most bytes it may hold: a bound on the memory
// and time a stranger's file takes before anything looks at it.
struct Input {
  const char* what;  // for the user: "'x' is larger than the 1 MiB <what> may be"
  uint64_t maxBytes;
};

// The viewer's data file is its 4,096-byte font and a logo of 80,000 pixels: about 126 KB even
// when every pixel takes a 12-bit code. 16 MiB is over a hundred times that.
inline constexpr Input DataFileInput{"a data file", uint64_t{16} << 20};
// Console fonts are a few kilobytes; the cap holds for a gzipped font once unpacked too.
inline constexpr Input FontInput{"a console font", uint64_t{1} << 20};
// Far above any photograph a logo is made from.
inline constexpr Input PictureInput{"a picture", uint64_t{256} << 20};
// Seven lines of colours, with room for comments.
inline constexpr Input ColoursInput{"a colours file", uint64_t{64} << 10};
// The web page's own files, built with the project: the largest, its WebAssembly, is well
// under a megabyte.
inline constexpr Input PageFileInput{"a file of the web page", uint64_t{64} << 20};

// The file at `path`, read whole. `-` is standard input (read once in a run). A regular file
// larger than input.maxBytes is refused unread; a pipe or a character device (`-`, a process
// substitution, /dev/zero) is read as a stream and refused once it passes that; a directory or
// anything else is refused with what it is.
Result<std::vector<uint8_t>> ReadInput(const std::filesystem::path& path, const Input& input);

// "1 MiB", "64 KiB", "1000 bytes": a cap as the messages give it.
std::string CapText(uint64_t bytes);

}  // namespace vrk::nfo
