#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vrk::test {

// A stdio file whose bytes stay in memory: the emulated PC writes its trace or its console into
// it, and the test reads back what was written, in order.
class MemoryFile {
 public:
  MemoryFile() : file(open_memstream(&buffer, &size)) {}
  ~MemoryFile() {
    std::fclose(file);
    std::free(buffer);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  std::FILE* File() const { return file; }

  // Everything written so far.
  std::string Text() {
    std::fflush(file);
    return std::string(buffer, size);
  }

  // The lines written since the last call.
  std::vector<std::string> TakeLines() {
    std::fflush(file);
    std::vector<std::string> lines;
    for (size_t end = taken; end < size; ++end) {
      if (buffer[end] != '\n') continue;
      lines.emplace_back(buffer + taken, end - taken);
      taken = end + 1;
    }
    return lines;
  }

 private:
  char* buffer = nullptr;
  size_t size = 0;
  size_t taken = 0;
  std::FILE* file;
};

// How often part occurs in text (a trace, say).
inline size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace vrk::test
