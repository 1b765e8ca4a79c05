#include "file_bytes.h"

#include <fstream>
#include <iterator>
#include <string>

#include "hosts/output_file.h"

namespace vrk::nfo {

Result<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path) {
  const Error error{"cannot read '" + path.string() + "'"};
  std::ifstream file(path, std::ios::binary);
  if (!file) return error;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
  if (file.bad()) return error;
  return bytes;
}

Status WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  const Status written = hosts::WriteOutputFile(path, bytes);
  if (!written.ok()) {
    return Error{"cannot write " + hosts::OutputName(path) + ": " + written.error()};
  }
  return {};
}

}  // namespace vrk::nfo
