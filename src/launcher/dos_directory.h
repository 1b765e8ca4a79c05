#pragma once

#include <filesystem>
#include <string>

namespace vrk {

struct DosDirectory {
  std::filesystem::path path;
  std::string error;  // empty when the path can be used
};

// Where an installed viewer keeps its data file, fixed when it is built.
extern const char* const InstalledDataDirectory;

// The host directory that the emulated DOS shows as its current directory. `requested` is the
// one the user named (--dir), used when it is a directory. Otherwise the working directory when it
// holds the data file; else `installed`, the data directory of an installed viewer, when that
// holds one; else the working directory, where the program then reports the file missing.
DosDirectory ChooseDosDirectory(const std::string& requested,
                                const std::filesystem::path& installed);

}  // namespace vrk
