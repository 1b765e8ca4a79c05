#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/memory_file.h"

namespace vrk::test {

// A file in memory that the emulated PC writes its trace or its console into, read back whole
// or a line at a time.
class MemoryFile : public vrk::MemoryFile {
 public:
  // Everything written so far.
  std::string Text() { return std::string(vrk::MemoryFile::Text()); }

  // The lines written since the last call.
  std::vector<std::string> TakeLines() {
    const std::string_view text = vrk::MemoryFile::Text();
    std::vector<std::string> lines;
    for (size_t end = taken; end < text.size(); ++end) {
      if (text[end] != '\n') continue;
      lines.emplace_back(text.substr(taken, end - taken));
      taken = end + 1;
    }
    return lines;
  }

 private:
  size_t taken = 0;
};

// How often part occurs in text (a trace, say).
inline size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace vrk::test
