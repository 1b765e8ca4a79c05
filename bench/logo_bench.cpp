// The logo decoder beside giflib, logo by logo. Each GIF is built into a data file as `vrk-nfo
// build` builds it, and giflib decodes that very logo stream with a GIF header put back in front
// of it, so both sides decode the same LZW codes.
//
// Usage: logo_bench [--rounds=N] [LOGO.gif ...]
// Without files it measures the default logo and the set that the build makes in bench/logos.
// Prints one line per logo with the median time of each side and their ratio, then the geometric
// mean of the ratios and the worst one. Exit status 1 when a logo cannot be built or the two
// sides decode it differently.
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "data_file/console_font.h"
#include "data_file/data_file_layout.h"
#include "picture/gif_logo.h"
#include "platform/platform.h"
#include "resources/data_file.h"
#include "resources/logo_decoder.h"
#include "support/test_pc.h"

namespace {

namespace fs = std::filesystem;

constexpr char DefaultFont[] = "/usr/share/consolefonts/default8x16.psf.gz";
constexpr char DefaultLogo[] = VRK_BUILD_DIR "/vorkel-logo.gif";
constexpr char LogoSet[] = VRK_LOGO_SET_DIR;
constexpr char GifName[] = "logo.gif";
// Each side decodes a logo in batches of about this much processor time.
constexpr double BatchSeconds = 0.002;

// Processor time of this thread: time that other processes take from the core does not count.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::span<const uint8_t> bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The viewer's side, as the program does it on the emulated PC: open VRK.NFO in the current
// directory, read the font's 4,096 bytes, then DecodeLogo, which closes the file.
class ViewerSide {
 public:
  ViewerSide() {
    platform.AllocBounceBuffer();
    font = *platform.AllocExtended(vrk::FontSize);
    logo = *platform.AllocExtended(vrk::LogoSize);
  }

  std::span<uint8_t, vrk::LogoSize> Decode() {
    const std::span<uint8_t, vrk::LogoSize> output =
        platform.Linear(logo, vrk::LogoSize).first<vrk::LogoSize>();
    vrk::DataFile dataFile;
    if (vrk::OpenDataFile(platform, dataFile) != vrk::Success) std::abort();
    platform.FileRead(dataFile.handle, font, vrk::FontSize);
    if (!decoder.DecodeLogo(platform, dataFile.handle, output, palette)) std::abort();
    return output;
  }

 private:
  vrk::test::TestPc machine{{.trace = false}};
  vrk::Platform& platform = machine.platform;
  uint32_t font = 0;
  uint32_t logo = 0;
  vrk::LogoDecoder decoder;
  vrk::Palette palette{};
};

// giflib's side: DGifOpenFileName, DGifSlurp, DGifCloseFile. Calls done(RasterBits) in between.
template <typename Done>
void GiflibDecode(Done done) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(GifName, &error);
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK) std::abort();
  done(std::span<const uint8_t>(gif->SavedImages[0].RasterBits, vrk::LogoSize));
  DGifCloseFile(gif, &error);
}

void DecodeWithGiflib() {
  GiflibDecode([](std::span<const uint8_t> pixels) { asm volatile("" : : "r"(pixels.data())); });
}

// Seconds per decode of a batch of count decodes.
template <typename Decode>
double TimeBatch(Decode decode, uint32_t count) {
  const double start = CpuSeconds();
  for (uint32_t i = 0; i < count; ++i) decode();
  return (CpuSeconds() - start) / count;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Times {
  double viewer = 0;
  double giflib = 0;
};

// Batches of the two sides take turns, each going first every other round, so that both see the
// machine in the same state; the figures are the medians over the rounds.
Times Measure(ViewerSide& viewer, uint32_t rounds) {
  const auto decodeViewer = [&viewer] { viewer.Decode(); };
  const auto viewerBatch =
      static_cast<uint32_t>(std::max(1.0, BatchSeconds / TimeBatch(decodeViewer, 3)));
  const auto giflibBatch =
      static_cast<uint32_t>(std::max(1.0, BatchSeconds / TimeBatch(DecodeWithGiflib, 3)));
  std::vector<double> viewerTimes, giflibTimes;
  for (uint32_t round = 0; round < rounds; ++round) {
    if (round % 2 == 0) viewerTimes.push_back(TimeBatch(decodeViewer, viewerBatch));
    giflibTimes.push_back(TimeBatch(DecodeWithGiflib, giflibBatch));
    if (round % 2 == 1) viewerTimes.push_back(TimeBatch(decodeViewer, viewerBatch));
  }
  return {Median(viewerTimes), Median(giflibTimes)};
}

std::vector<fs::path> DefaultLogos() {
  std::vector<fs::path> logos;
  for (const fs::directory_entry& entry : fs::directory_iterator(LogoSet)) {
    if (entry.path().extension() == ".gif") logos.push_back(entry.path());
  }
  std::sort(logos.begin(), logos.end());
  logos.insert(logos.begin(), DefaultLogo);
  return logos;
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t rounds = 15;
  std::vector<fs::path> logos;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.starts_with("--rounds=")) {
      rounds = static_cast<uint32_t>(std::max(1, std::atoi(arg.c_str() + 9)));
    } else {
      logos.push_back(fs::absolute(arg));
    }
  }
  if (logos.empty()) logos = DefaultLogos();

  const vrk::Result<vrk::nfo::ConsoleFont> font = vrk::nfo::ReadConsoleFont(DefaultFont);
  if (!font.ok()) {
    std::fprintf(stderr, "logo_bench: %s\n", font.error().c_str());
    return 1;
  }
  // DOS finds VRK.NFO in the current directory.
  const fs::path work = fs::temp_directory_path() / ("logo_bench." + std::to_string(getpid()));
  fs::create_directories(work);
  fs::current_path(work);

  ViewerSide viewer;
  int status = 0;
  uint32_t measured = 0;
  double logRatios = 0;
  double worst = 0;
  std::string worstName;
  std::printf("%-32s %-17s %11s %11s %6s\n", "logo", "stream", "DecodeLogo", "DGifSlurp", "ratio");
  for (const fs::path& path : logos) {
    const std::string name = path.filename().string();
    const vrk::Result<vrk::nfo::LogoStream> stream = vrk::nfo::MakeLogoStream(ReadBytes(path));
    if (!stream.ok()) {
      std::fprintf(stderr, "logo_bench: %s: %s\n", path.c_str(), stream.error().c_str());
      status = 1;
      continue;
    }
    WriteBytes(vrk::DataFileName, vrk::nfo::DataFileBytes(font->font, stream->bytes));
    WriteBytes(GifName, vrk::nfo::GifOfLogoStream(stream->bytes));
    const std::span<const uint8_t> decoded = viewer.Decode();
    bool same = false;
    GiflibDecode([&](std::span<const uint8_t> pixels) {
      same = std::equal(pixels.begin(), pixels.end(), decoded.begin());
    });
    if (!same) {
      std::fprintf(stderr, "logo_bench: %s: the two decoders disagree\n", path.c_str());
      status = 1;
      continue;
    }

    const Times times = Measure(viewer, rounds);
    const double ratio = times.viewer / times.giflib;
    std::printf("%-32s %-17s %8.0f us %8.0f us %6.2f\n", name.c_str(),
                stream->copied ? "copied unchanged" : "giflib's encoding", times.viewer * 1e6,
                times.giflib * 1e6, ratio);
    std::fflush(stdout);
    ++measured;
    logRatios += std::log(ratio);
    if (ratio > worst) {
      worst = ratio;
      worstName = name;
    }
  }
  fs::current_path("/");
  fs::remove_all(work);
  if (measured > 0) {
    std::printf("geometric mean of the %u ratios: %.2f\n", measured,
                std::exp(logRatios / static_cast<double>(measured)));
    std::printf("worst ratio: %.2f (%s)\n", worst, worstName.c_str());
  }
  return status;
}
