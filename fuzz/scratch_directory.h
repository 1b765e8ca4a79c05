#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

// The fuzz input becomes a file in a private directory, made once per process and kept as the
// current directory, so that a run never touches anyone else's files.
inline void EnterScratchDirectory() {
  static const bool entered = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vrk-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) std::abort();
    return true;
  }();
  (void)entered;
}

inline void WriteInput(const char* name, const uint8_t* data, size_t size) {
  EnterScratchDirectory();
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!file.flush()) std::abort();
}

}  // namespace fuzz
