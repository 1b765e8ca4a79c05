// The logo decoder beside giflib on the same logo: the default data file and the GIF it was
// made from (copied unchanged, so both decode the very same LZW stream). Each side opens its
// file, decodes the whole logo and closes the file.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "resources/data_file.h"
#include "resources/logo_decoder.h"
#include "support/test_pc.h"

namespace {

constexpr char LogoGif[] = VRK_BUILD_DIR "/vorkel-logo.gif";

void DecodeLogo(benchmark::State& state) {
  // DOS finds VRK.NFO in the current directory.
  if (chdir(VRK_BUILD_DIR) != 0) std::abort();
  vrk::test::TestPc machine({.trace = false});
  vrk::Platform& platform = machine.platform;
  platform.AllocBounceBuffer();
  const uint32_t font = *platform.AllocExtended(vrk::FontSize);
  const uint32_t logo = *platform.AllocExtended(vrk::LogoSize);
  vrk::LogoDecoder decoder;
  vrk::Palette palette{};
  for (auto _ : state) {
    vrk::DataFile dataFile;
    if (vrk::OpenDataFile(platform, dataFile) != vrk::Success) std::abort();
    // The font's bytes, read as LoadFont reads them, without taking new memory every time.
    platform.FileRead(dataFile.handle, font, vrk::FontSize);
    const bool decoded =
        decoder.DecodeLogo(platform, dataFile.handle,
                           platform.Linear(logo, vrk::LogoSize).first<vrk::LogoSize>(), palette);
    if (!decoded) std::abort();
    benchmark::DoNotOptimize(palette);
  }
  state.SetItemsProcessed(state.iterations() * vrk::LogoSize);
}
BENCHMARK(DecodeLogo);

void GiflibSlurp(benchmark::State& state) {
  for (auto _ : state) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(LogoGif, &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) std::abort();
    benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits[0]);
    DGifCloseFile(gif, &error);
  }
  state.SetItemsProcessed(state.iterations() * vrk::LogoSize);
}
BENCHMARK(GiflibSlurp);

}  // namespace

BENCHMARK_MAIN();
