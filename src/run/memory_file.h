#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vrk {

// A stdio file whose bytes stay in memory: what a run of the program prints on its console, read
// back in order.
class MemoryFile {
 public:
  MemoryFile() : file(open_memstream(&buffer, &size)) {}
  ~MemoryFile() {
    if (file != nullptr) std::fclose(file);
    std::free(buffer);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // The file; standard error when there was no memory for it.
  std::FILE* File() const { return file != nullptr ? file : stderr; }

  // Everything written so far (nothing when it went to standard error), valid until the next
  // write.
  std::string_view Text() {
    if (file == nullptr || std::fflush(file) != 0) return {};
    return {buffer, size};
  }

 private:
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* file;
};

}  // namespace vrk
