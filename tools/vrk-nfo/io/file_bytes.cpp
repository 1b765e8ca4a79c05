/*
 * Writes bytes to a path, or to standard output for "-", through hosts::WriteOutputFile. Any
 * failure is prefixed with the name hosts::OutputName gives the output.
 */
#include "io/file_bytes.h"

#include <string>

#include "hosts/files/output_file.h"

namespace vrk::nfo {

Status WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  const Status written = hosts::WriteOutputFile(path, bytes);
  if (!written.ok()) {
    return written.ErrorIn("cannot write " + hosts::OutputName(path));
  }
  return {};
}

}  // namespace vrk::nfo
