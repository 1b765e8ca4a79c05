#include "hosts/sdl/screenshot_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vrk::hosts {
namespace {

constexpr int LastNumber = 9999;

std::string Name(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "vrk-info-%04d.png", number);
  return name;
}

}  // namespace

Result<std::filesystem::path> ClaimScreenshotFile(const std::filesystem::path& directory) {
  for (int number = 1; number <= LastNumber; ++number) {
    std::filesystem::path path = directory / Name(number);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST)
      return Error{"cannot create " + path.string() + ": " + std::strerror(errno)};
  }
  return Error{"every name from " + Name(1) + " to " + Name(LastNumber) + " is taken"};
}

}  // namespace vrk::hosts
