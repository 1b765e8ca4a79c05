// Any bytes as VRK.NFO, through the font loader and the logo decoder on the emulated PC. A file
// that `vrk-nfo check` accepts must be one the viewer shows whole: the decoder succeeds and
// writes every pixel of the logo.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>

#include "data_file/data_file_check.h"
#include "resources/data_file.h"
#include "resources/logo_decoder.h"
#include "support/temporary_directory.h"
#include "support/test_pc.h"

namespace {

// Making a machine costs more than a run, so one machine serves many runs, until its extended
// memory no longer holds another two fonts and a logo.
const vrk::machine::Settings FuzzMachine{.conventionalFree = 128 * 1024,
                                         .extendedFree = vrk::machine::MaxExtendedFree};
constexpr uint32_t MemoryPerRun = 2 * vrk::FontSize + vrk::LogoSize;

vrk::Platform& ReadyPlatform() {
  static std::optional<vrk::test::TestPc> machine;
  if (!machine || machine->platform.ExtendedFreeSize() < MemoryPerRun) {
    machine.reset();
    machine.emplace(vrk::test::TestPcOptions{.settings = FuzzMachine, .trace = false});
    machine->platform.AllocBounceBuffer();
  }
  return machine->platform;
}

// Reads the data file as the viewer does into output, filled with fill beforehand. True when the
// font loads and the logo decodes.
bool ReadDataFile(vrk::Platform& platform, std::span<uint8_t, vrk::LogoSize> output, uint8_t fill) {
  vrk::DataFile dataFile;
  if (vrk::OpenDataFile(platform, dataFile) != vrk::Success) std::abort();
  std::memset(output.data(), fill, output.size());  // memset: not instrumented, so quick
  vrk::Palette palette{};
  static vrk::LogoDecoder decoder;  // one for all runs, as in the program: state carries over
  const bool read = vrk::LoadFont(platform, dataFile) == vrk::Success &&
                    decoder.DecodeLogo(platform, dataFile.handle, output, palette);
  platform.FileClose(dataFile.handle);  // a failed run leaves it open; DOS has few handles
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input becomes VRK.NFO in a directory of our own, so that a run never touches anyone
  // else's files.
  static const vrk::test::TemporaryDirectory directory;
  directory.Write(vrk::DataFileName, std::span(data, size));
  vrk::Platform& platform = ReadyPlatform();
  const std::optional<uint32_t> logo = platform.AllocExtended(vrk::LogoSize);
  if (!logo) std::abort();
  const std::span<uint8_t, vrk::LogoSize> shown =
      platform.Linear(*logo, vrk::LogoSize).first<vrk::LogoSize>();
  const bool read = ReadDataFile(platform, shown, 0x00);
  if (!vrk::nfo::CheckDataFile(std::span(data, size)).empty()) return 0;
  // Accepted: the same file read again over other bytes must give the same picture, or some
  // pixels were never written.
  static std::array<uint8_t, vrk::LogoSize> again;
  if (!read || !ReadDataFile(platform, again, 0xFF) ||
      std::memcmp(shown.data(), again.data(), vrk::LogoSize) != 0)
    std::abort();
  return 0;
}
