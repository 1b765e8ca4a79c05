#pragma once

#include <filesystem>
#include <string>

#include "common/result.h"

namespace vrk {

// Where an installed viewer keeps its data file, fixed when it is built.
extern const char* const InstalledDataDirectory;

// The host directory that the emulated DOS shows as its current directory. `requested` is the
// one the user named (--dir), used when it is a directory. Otherwise the working directory when it
// holds the data file; else `installed`, the data directory of an installed viewer, when that
// holds one; else the working directory, where the program then reports the file missing. Fails
// when the one the user named is not a directory.
Result<std::filesystem::path> ChooseDosDirectory(const std::string& requested,
                                                 const std::filesystem::path& installed);

}  // namespace vrk
