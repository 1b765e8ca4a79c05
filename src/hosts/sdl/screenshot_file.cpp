/*
 * Finds a free numbered name in a directory by creating each candidate in turn with O_EXCL, which
 * fails with EEXIST when the name exists, so two processes never claim the same file.
 */
#include "hosts/sdl/screenshot_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vrk::hosts {
namespace {

constexpr int LastNumber = 9999;

std::string Name(int number, const std::string& extension) {
  char name[32];
  // %04d pads to four digits, so 7 gives vrk-info-0007.
  std::snprintf(name, sizeof name, "vrk-info-%04d", number);
  return name + extension;
}

}  // namespace

Result<std::filesystem::path> ClaimScreenshotFile(const std::filesystem::path& directory,
                                                  const std::string& extension) {
  for (int number = 1; number <= LastNumber; ++number) {
    std::filesystem::path path = directory / Name(number, extension);
    // The file is left empty and closed; the caller writes to it later by its path.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    // Any error other than an existing name, such as a missing permission, ends the search at once
    // instead of trying the next number.
    if (errno != EEXIST)
      return Error{"cannot create " + path.string() + ": " + std::strerror(errno)};
  }
  return Error{"every name from " + Name(1, extension) + " to " + Name(LastNumber, extension) +
               " is taken"};
}

}  // namespace vrk::hosts
