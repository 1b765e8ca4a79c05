#include "hosts/screenshot.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vrk::hosts {
namespace {

// New files get the permissions any other program's would: everything the umask allows.
mode_t FileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Writes `bytes` to a new file beside `path` and renames it there; an error message, empty on
// success.
std::string ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string temporary = path + ".XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) return std::strerror(errno);
  std::FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) {
    const std::string error = std::strerror(errno);
    close(descriptor);
    std::remove(temporary.c_str());
    return error;
  }
  std::string error;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    error = std::strerror(errno);
  if (error.empty() && fchmod(descriptor, FileMode()) != 0) error = std::strerror(errno);
  if (error.empty() && std::fflush(file) != 0) error = std::strerror(errno);
  if (std::fclose(file) != 0 && error.empty()) error = std::strerror(errno);
  if (error.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
  }
  if (!error.empty()) std::remove(temporary.c_str());
  return error;
}

}  // namespace

ScreenPicture TakeScreen(const machine::Vga& vga) {
  const std::span<const uint8_t> screen = vga.Screen();
  return {{screen.begin(), screen.end()}, DacPalette(vga.Dac())};
}

Result<std::vector<uint8_t>> EncodePng(const ScreenPicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = ScreenWidth;
  image.height = ScreenHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = DacEntries;
  const auto encode = [&](void* memory, png_alloc_size_t* size) {
    return png_image_write_to_memory(&image, memory, size, 0, picture.pixels.data(), ScreenWidth,
                                     picture.palette.data());
  };
  png_alloc_size_t size = 0;
  std::vector<uint8_t> png;
  bool encoded = encode(nullptr, &size) != 0;  // first the size it takes
  if (encoded) {
    png.resize(size);
    encoded = encode(png.data(), &size) != 0;
    png.resize(size);
  }
  const Error error{image.message};
  png_image_free(&image);
  if (!encoded) return error;
  return png;
}

Status WriteScreenshot(const ScreenPicture& picture, const std::string& path) {
  const std::string failure = "cannot write the screenshot '" + path + "': ";
  const Result<std::vector<uint8_t>> png = EncodePng(picture);
  if (!png) return Error{failure + png.error()};
  // The PNG goes to a file of its own beside the target first, so that a failure half way leaves
  // whatever was at the path before, and never a broken picture.
  if (const std::string error = ReplaceFile(path, *png); !error.empty()) {
    return Error{failure + error};
  }
  return {};
}

}  // namespace vrk::hosts
