/*
 * Turns the emulated VGA screen into an indexed PNG and writes it to disk. TakeScreen copies the
 * display bytes and the DAC palette. EncodePng runs libpng's simplified writer twice, first to
 * learn the size and then to fill a buffer of that size. WriteScreenshot puts the path in front of
 * any failure and hands the bytes to ReplaceFile.
 */
#include "hosts/screenshot.h"

#include <png.h>

#include "hosts/replace_file.h"

namespace vrk::hosts {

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
  // With a null buffer, png_image_write_to_memory only reports in size how many bytes the image
  // needs.
  bool encoded = encode(nullptr, &size) != 0;  // first the size it takes
  if (encoded) {
    png.resize(size);
    encoded = encode(png.data(), &size) != 0;
    // The second call stores in size the bytes it wrote, so the vector is cut to that.
    png.resize(size);
  }
  // The message is taken before png_image_free, whether or not encoding failed; it is returned
  // only on failure.
  const Error error{image.message};
  png_image_free(&image);
  if (!encoded) return error;
  return png;
}

Status WriteScreenshot(const ScreenPicture& picture, const std::string& path) {
  const std::string failure = "cannot write the screenshot '" + path + "': ";
  const Result<std::vector<uint8_t>> png = EncodePng(picture);
  if (!png) return Error{failure + png.error()};
  const Status written = ReplaceFile(path, *png);
  if (!written) return Error{failure + written.error()};
  return {};
}

}  // namespace vrk::hosts
