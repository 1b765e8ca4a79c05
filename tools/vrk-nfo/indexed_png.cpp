/*
 * Writes an 8-bit palette PNG to a stdio file through libpng. All 256 palette entries come from
 * rgb, and `pixels` is written one row per line.
 */
#include "indexed_png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace vrk::nfo {
namespace {

Error CannotWrite(const std::filesystem::path& path) {
  return Error{"cannot write '" + path.string() + "'"};
}

}  // namespace

Status WriteIndexedPng(const std::filesystem::path& path, uint32_t width, uint32_t height,
                       std::span<const uint8_t> pixels, const std::array<uint8_t, 768>& rgb) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                             std::fclose);
  if (!file) return CannotWrite(path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // After this point libpng jumps back here on any error; the structs are freed and the failure is
  // reported for the path.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return CannotWrite(path);
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::array<png_color, 256> palette{};
  for (size_t i = 0; i < palette.size(); ++i)
    palette[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
  // All 256 entries are given, so every possible index byte has a colour.
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  for (uint32_t y = 0; y < height; ++y) {
    // Row y starts at y * width, so `pixels` must hold width * height bytes.
    png_write_row(png, pixels.data() + size_t{y} * width);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Stdio may still hold buffered bytes here; flushing them is where a failed write shows.
  if (std::fflush(file.get()) != 0) return CannotWrite(path);
  return {};
}

}  // namespace vrk::nfo
