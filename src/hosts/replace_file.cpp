/*
 * Replaces a file in one step: the bytes are written to a temporary file beside it, which is then
 * renamed over it. The first failing step's errno text is kept, and the temporary file is removed
 * on any failure.
 */
#include "hosts/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vrk::hosts {
namespace {

// New files get the permissions any other program's would: everything the umask allows.
mode_t FileMode() {
  // The umask can only be read by setting it, so it is set to 0 and restored at once.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

Status ReplaceFile(const std::string& path, std::span<const uint8_t> bytes) {
  // Beside the path, so that rename stays within one file system. mkstemp replaces the six X's
  // with a unique suffix and creates the file.
  std::string temporary = path + ".XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) return Error{std::strerror(errno)};
  // If fdopen fails, no FILE owns the descriptor yet, so it is closed by hand.
  std::FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) {
    const std::string error = std::strerror(errno);
    close(descriptor);
    std::remove(temporary.c_str());
    return Error{error};
  }
  std::string error;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    error = std::strerror(errno);
  // mkstemp creates the file readable by its owner alone, so the usual permissions are set before
  // it is put in place.
  if (error.empty() && fchmod(descriptor, FileMode()) != 0) error = std::strerror(errno);
  if (error.empty() && std::fflush(file) != 0) error = std::strerror(errno);
  // fclose always runs, even after an error, since it also closes the descriptor. Its own failure
  // counts only when nothing failed before.
  if (std::fclose(file) != 0 && error.empty()) error = std::strerror(errno);
  // The file is renamed into place only after every write has succeeded, so a failure leaves the
  // old file at the path.
  if (error.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
  }
  if (error.empty()) return {};
  std::remove(temporary.c_str());
  return Error{error};
}

}  // namespace vrk::hosts
