/*
 * Writes a whole file through hosts::ReplaceFile and turns its failure into a message naming the
 * path.
 */
#include "file_bytes.h"

#include <string>

#include "hosts/file_replacement.h"

namespace vrk::nfo {

Status WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  const Status written = hosts::ReplaceFile(path, bytes);
  if (!written.ok()) return Error{"cannot write '" + path.string() + "': " + written.error()};
  return {};
}

}  // namespace vrk::nfo
