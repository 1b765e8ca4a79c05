// A photograph of 4000 x 3000 pixels as the logo of vrk-nfo build: the time to fit it to
// 400 x 200 (libvips) and to quantise it (libimagequant), and then how close the logo stays to
// the fitted picture, beside ImageMagick's quantiser with Floyd-Steinberg dithering given the
// same 249 free colours.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <vips/vips8>

#include "hosts/frames/dac_colour.h"
#include "picture/picture.h"
#include "picture/picture_logo.h"
#include "picture/quantiser.h"
#include "resources/logo_decoder.h"

namespace {

using vips::VImage;
using vrk::nfo::DecodedGif;

constexpr char Photograph[] = VRK_SOURCE_DIR "/docs/pictures/rocket.jpg";

// The photograph enlarged to 4000 x 3000 and saved again as a JPEG of quality 90.
const std::vector<uint8_t>& LargeJpeg() {
  // Built once, on the first call, and kept for every later call, so each benchmark decodes the
  // same JPEG bytes while only the first call pays for the resize and the save.
  static const std::vector<uint8_t> jpeg = [] {
    const VImage photo = VImage::new_from_file(Photograph);
    // Width and height are scaled separately, so the result is exactly 4000 x 3000 whatever the
    // aspect of the source; a source of 800 x 600, for example, gets 5.0 on both axes.
    const VImage large = photo.resize(4000.0 / photo.width(),
                                      VImage::option()->set("vscale", 3000.0 / photo.height()));
    // The blob owns the encoded bytes, so they are copied into the vector before the unref that
    // releases them.
    VipsBlob* blob = large.jpegsave_buffer(VImage::option()->set("Q", 90));
    size_t size = 0;
    const auto* data = static_cast<const uint8_t*>(vips_blob_get(blob, &size));
    std::vector<uint8_t> bytes(data, data + size);
    vips_area_unref(VIPS_AREA(blob));
    return bytes;
  }();
  return jpeg;
}

const vrk::nfo::Picture& Fitted() {
  // Kept for the life of the process, so Quantise and ReportQuality both start from the same
  // fitted picture.
  static const vrk::nfo::Picture picture =
      vrk::nfo::LoadPicture(
          LargeJpeg(), vrk::nfo::Fit::contain,
          vrk::nfo::RoleColour(vrk::nfo::DefaultRoleColours, vrk::ScreenBackground))
          .value();
  return picture;
}

void PictureToLogo(benchmark::State& state) {
  for (auto _ : state) {
    // An empty set of options, and the whole path from the large JPEG to the logo stream is timed
    // in each iteration.
    const vrk::Result<vrk::nfo::PictureLogo> logo = vrk::nfo::MakePictureLogo(LargeJpeg(), {});
    if (!logo.ok()) std::abort();
    benchmark::DoNotOptimize(logo->stream.data());
  }
}
BENCHMARK(PictureToLogo)->Unit(benchmark::kMillisecond);

void FitPicture(benchmark::State& state) {
  for (auto _ : state) {
    const vrk::Result<vrk::nfo::Picture> picture =
        vrk::nfo::LoadPicture(LargeJpeg(), vrk::nfo::Fit::contain, vrk::nfo::DefaultRoleColours[0]);
    if (!picture.ok()) std::abort();
    benchmark::DoNotOptimize(picture->rgb.data());
  }
}
BENCHMARK(FitPicture)->Unit(benchmark::kMillisecond);

void Quantise(benchmark::State& state) {
  for (auto _ : state) {
    const vrk::Result<DecodedGif> logo =
        vrk::nfo::QuantiseLogo(Fitted().rgb, vrk::nfo::DefaultRoleColours, 1);
    if (!logo.ok()) std::abort();
    benchmark::DoNotOptimize(logo->pixels.data());
  }
}
BENCHMARK(Quantise)->Unit(benchmark::kMillisecond);

double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double squares = 0;
  // The bytes are promoted to int before subtracting, so a negative difference squares correctly;
  // a mean squared error of 1 gives 10 log10(65025), about 48.13 dB.
  for (size_t i = 0; i < a.size(); ++i) squares += (a[i] - b[i]) * (a[i] - b[i]);
  return 10 * std::log10(255.0 * 255.0 / (squares / static_cast<double>(a.size())));
}

std::vector<uint8_t> Rgb(const DecodedGif& logo) {
  std::vector<uint8_t> rgb;
  for (const uint8_t index : logo.pixels) {
    // Index i selects the three bytes at 3i, so index 2 copies colours[6] to colours[8].
    rgb.insert(rgb.end(), &logo.colours[3 * index], &logo.colours[3 * index + 3]);
  }
  return rgb;
}

std::vector<uint8_t> Rgb(const VImage& image) {
  // Forced to sRGB, cut to its first three bands and cast to bytes, so the layout matches the
  // fitted picture's packed RGB.
  const VImage flat = image.colourspace(VIPS_INTERPRETATION_sRGB)
                          .extract_band(0, VImage::option()->set("n", 3))
                          .cast(VIPS_FORMAT_UCHAR);
  size_t size = 0;
  // The buffer that write_to_memory allocates belongs to the caller, hence the copy and then
  // g_free.
  void* pixels = flat.write_to_memory(&size);
  std::vector<uint8_t> rgb(static_cast<uint8_t*>(pixels), static_cast<uint8_t*>(pixels) + size);
  g_free(pixels);
  return rgb;
}

// The viewer's DAC keeps 6 bits a component; the screen widens them again.
std::vector<uint8_t> AsShown(std::vector<uint8_t> rgb) {
  // Dropping the two low bits makes 200 to 203 all 50, so the second figure includes the loss of
  // the DAC as well.
  for (uint8_t& c : rgb) c = vrk::hosts::WidenDac(c >> 2);
  return rgb;
}

void ReportQuality() {
  const std::vector<uint8_t>& fitted = Fitted().rgb;
  const std::vector<uint8_t> ours =
      Rgb(vrk::nfo::QuantiseLogo(fitted, vrk::nfo::DefaultRoleColours, 1).value());

  const std::filesystem::path directory = std::filesystem::temp_directory_path();
  const std::string in = (directory / "vrk-picture-fitted.png").string();
  const std::string out = (directory / "vrk-picture-imagemagick.png").string();
  VImage::new_from_memory(const_cast<uint8_t*>(fitted.data()), fitted.size(), vrk::LogoWidth,
                          vrk::LogoHeight, 3, VIPS_FORMAT_UCHAR)
      .pngsave(in.c_str());
  // The 249 matches the free colours the viewer's quantiser gets beside its 7 fixed ones, as the
  // report's label says.
  const std::string convert = "convert " + in + " -dither FloydSteinberg -colors 249 PNG24:" + out;
  if (std::system(convert.c_str()) != 0) std::abort();
  const std::vector<uint8_t> imagemagick = Rgb(VImage::new_from_file(out.c_str()));
  std::filesystem::remove(in);
  std::filesystem::remove(out);

  std::printf("\nPSNR against the fitted 400 x 200 picture (dB):\n");
  std::printf("  vrk-nfo (libimagequant, 7 fixed + 249)        %.2f   as shown (6-bit DAC) %.2f\n",
              Psnr(ours, fitted), Psnr(AsShown(ours), fitted));
  std::printf("  convert -dither FloydSteinberg -colors 249    %.2f   as shown (6-bit DAC) %.2f\n",
              Psnr(imagemagick, fitted), Psnr(AsShown(imagemagick), fitted));
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before any VImage use, including the lazily built statics that the benchmarks and
  // ReportQuality reach.
  if (VIPS_INIT(argv[0]) != 0) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ReportQuality();
  return 0;
}
