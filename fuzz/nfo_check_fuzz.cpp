// Any bytes through `vrk-nfo check`.
#include <cstdint>
#include <span>

#include "data_file/data_file_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vrk::nfo::CheckDataFile(std::span(data, size));
  return 0;
}
