// vrk-icon: the desktop icon, a square of the logo around its "V" and the ring of its "O",
// resampled to SIZE x SIZE and written as an RGB PNG. Usage: vrk-icon LOGO.gif SIZE ICON.png
#include <png.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picture/gif_codec.h"

namespace {

constexpr uint32_t CropLeft = 0, CropTop = 4, CropSide = 124;

// How much of source pixel `i` the output pixel spanning [from, to) covers.
double Overlap(double from, double to, uint32_t i) {
  return std::max(0.0, std::min(to, i + 1.0) - std::max(from, double(i)));
}

// Each output pixel is the area-weighted mean of the logo pixels under it, so that the icon keeps
// the logo's colours whether it is smaller or larger than the crop.
std::vector<uint8_t> Resample(const vrk::nfo::DecodedGif& logo, uint32_t size) {
  std::vector<uint8_t> rgb(size_t{size} * size * 3);
  const double step = double(CropSide) / size;
  for (uint32_t y = 0; y < size; ++y) {
    for (uint32_t x = 0; x < size; ++x) {
      double sum[3] = {}, weight = 0;
      for (uint32_t sy = uint32_t(y * step); sy < CropSide && sy < (y + 1) * step; ++sy) {
        const double wy = Overlap(y * step, (y + 1) * step, sy);
        for (uint32_t sx = uint32_t(x * step); sx < CropSide && sx < (x + 1) * step; ++sx) {
          const double w = wy * Overlap(x * step, (x + 1) * step, sx);
          const uint8_t index = logo.pixels[(CropTop + sy) * logo.width + CropLeft + sx];
          for (int c = 0; c < 3; ++c) sum[c] += w * logo.colours[index * 3 + c];
          weight += w;
        }
      }
      for (int c = 0; c < 3; ++c) {
        rgb[(size_t{y} * size + x) * 3 + c] = static_cast<uint8_t>(sum[c] / weight + 0.5);
      }
    }
  }
  return rgb;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "vrk-icon: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: vrk-icon LOGO.gif SIZE ICON.png");
  std::ifstream file(argv[1], std::ios::binary);
  const std::vector<uint8_t> gif((std::istreambuf_iterator<char>(file)),
                                 std::istreambuf_iterator<char>());
  const vrk::Result<vrk::nfo::DecodedGif> decoded = vrk::nfo::DecodeGif(gif);
  if (!decoded.ok()) return Fail(std::string(argv[1]) + ": " + decoded.error());
  const vrk::nfo::DecodedGif& logo = *decoded;
  if (logo.width < CropLeft + CropSide || logo.height < CropTop + CropSide) {
    return Fail(std::string(argv[1]) + ": smaller than the icon's square");
  }
  uint32_t size = 0;
  const std::string sizeText = argv[2];
  const auto [end, error] =
      std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
  if (error != std::errc() || end != sizeText.data() + sizeText.size() || size == 0 ||
      size > 1024) {
    return Fail("SIZE must be 1 to 1024 pixels");
  }

  const std::vector<uint8_t> rgb = Resample(logo, size);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = size;
  image.height = size;
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, argv[3], 0, rgb.data(), 0, nullptr)) {
    return Fail(std::string("cannot write ") + argv[3] + ": " + image.message);
  }
  return 0;
}
