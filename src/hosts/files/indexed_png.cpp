/*
 * Encodes palette-index pixels as an in-memory indexed PNG with libpng's simplified write API. It
 * asks for the size first, then writes into a buffer of that size.
 */
#include "hosts/files/indexed_png.h"

#include <png.h>

namespace vrk::hosts {

Result<std::vector<uint8_t>> EncodeIndexedPng(uint32_t width, uint32_t height,
                                              std::span<const uint8_t> pixels,
                                              std::span<const uint8_t, ColourTableSize> rgb) {
  // Computes the product in size_t so that it cannot wrap in 32 bits before the check.
  if (pixels.size() != size_t{width} * height) return Error{"the picture is not its size"};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 256;
  const auto encode = [&](void* memory, png_alloc_size_t* size) {
    return png_image_write_to_memory(&image, memory, size, 0, pixels.data(),
                                     static_cast<png_int_32>(width), rgb.data());
  };
  png_alloc_size_t size = 0;
  std::vector<uint8_t> png;
  bool encoded = encode(nullptr, &size) != 0;  // first the size it takes
  if (encoded) {
    png.resize(size);
    encoded = encode(png.data(), &size) != 0;
    png.resize(size);
  }
  // Takes the message before the image is freed, and uses it only on failure.
  const Error error{image.message};
  png_image_free(&image);
  if (!encoded) return error;
  return png;
}

}  // namespace vrk::hosts
