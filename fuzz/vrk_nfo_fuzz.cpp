// Any bytes through what vrk-nfo reads from users' files: the data-file check and the console
// font parser.
#include <cstdint>
#include <span>
#include <vector>

#include "console_font.h"
#include "data_file_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  vrk::nfo::CheckDataFile(bytes);
  vrk::nfo::ParseConsoleFont(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  return 0;
}
