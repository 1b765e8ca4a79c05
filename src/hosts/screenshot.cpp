#include "hosts/screenshot.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hosts/dac_colour.h"

namespace vrk::hosts {
namespace {

constexpr uint32_t Entries = 256;

std::array<uint8_t, Entries * 3> WidenedDac(const std::array<uint8_t, Entries * 3>& dac) {
  std::array<uint8_t, Entries * 3> palette{};
  for (uint32_t i = 0; i < dac.size(); ++i) palette[i] = WidenDac(dac[i]);
  return palette;
}

// New files get the permissions any other program's would: everything the umask allows.
mode_t FileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string WritePng(const machine::Vga& vga, std::FILE* file) {
  const std::array<uint8_t, Entries* 3> palette = WidenedDac(vga.Dac());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = ScreenWidth;
  image.height = ScreenHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = Entries;
  const bool written =
      png_image_write_to_stdio(&image, file, 0, vga.Screen().data(), ScreenWidth, palette.data());
  const std::string message = written ? "" : image.message;
  png_image_free(&image);
  return message;
}

}  // namespace

std::string WriteScreenshot(const machine::Vga& vga, const std::string& path) {
  const std::string failure = "cannot write the screenshot '" + path + "': ";
  // The PNG goes to a file of its own beside the target first, so that a failure half way leaves
  // whatever was at the path before, and never a broken picture.
  std::string temporary = path + ".XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) return failure + std::strerror(errno);
  std::FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) {
    const std::string error = std::strerror(errno);
    close(descriptor);
    std::remove(temporary.c_str());
    return failure + error;
  }

  std::string error = WritePng(vga, file);
  if (error.empty() && fchmod(descriptor, FileMode()) != 0) error = std::strerror(errno);
  if (error.empty() && std::fflush(file) != 0) error = std::strerror(errno);
  if (std::fclose(file) != 0 && error.empty()) error = std::strerror(errno);
  if (error.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
  }
  if (error.empty()) return "";
  std::remove(temporary.c_str());
  return failure + error;
}

}  // namespace vrk::hosts
