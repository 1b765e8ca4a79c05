/*
 * Reads a PNG with libpng into a ReadBack: size, bit depth, colour type and any palette as stored,
 * plus the pixel indices only for 8-bit palette images. A file that cannot be opened adds a test
 * failure and returns an empty ReadBack.
 */
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace vrk::test {

struct ReadBack {
  uint32_t width = 0;
  uint32_t height = 0;
  int bitDepth = 0;
  int colourType = 0;
  std::vector<png_color> palette;
  // One index per pixel, row after row, width times height long; left empty for other image kinds.
  std::vector<uint8_t> pixels;
};

// Reads the PNG without any conversion, so the palette and the indices are what the file holds.
inline ReadBack ReadPng(const std::filesystem::path& path) {
  ReadBack result;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    ADD_FAILURE() << "cannot open " << path;
    return result;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_read_info(png, info);
  result.width = png_get_image_width(png, info);
  result.height = png_get_image_height(png, info);
  result.bitDepth = png_get_bit_depth(png, info);
  result.colourType = png_get_color_type(png, info);
  png_colorp colours = nullptr;
  int count = 0;
  // Nonzero only when the file has a palette chunk, so the palette stays empty otherwise.
  if (png_get_PLTE(png, info, &colours, &count) != 0)
    result.palette.assign(colours, colours + count);
  if (result.colourType == PNG_COLOR_TYPE_PALETTE && result.bitDepth == 8) {
    result.pixels.resize(size_t{result.width} * result.height);
    std::vector<png_bytep> rows(result.height);
    // Each row pointer aims into the flat buffer, so png_read_image fills it directly; for 400 x
    // 200, row 3 starts at index 1200.
    for (uint32_t y = 0; y < result.height; ++y) rows[y] = &result.pixels[size_t{y} * result.width];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return result;
}

}  // namespace vrk::test
