/*
 * Writes text to standard output when the path is the standard-output name, and otherwise replaces
 * the file at the path through ReplaceFile. Each failure becomes an error that names where the
 * text was going.
 */
#include "hosts/text_output.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>

#include "hosts/file_replacement.h"

namespace vrk::hosts {
namespace {

Status WriteStandardOutput(const std::string& text) {
  // A short write or a failed flush counts as a failure, with errno giving the reason.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    return Error{std::strerror(errno)};
  }
  return {};
}

}  // namespace

Status WriteText(const std::string& text, const std::string& path) {
  if (path == StandardOutputPath) {
    const Status written = WriteStandardOutput(text);
    if (!written) return Error{"cannot write the text to standard output: " + written.error()};
    return {};
  }
  const Status written =
      ReplaceFile(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  if (!written) return Error{"cannot write the text '" + path + "': " + written.error()};
  return {};
}

}  // namespace vrk::hosts
