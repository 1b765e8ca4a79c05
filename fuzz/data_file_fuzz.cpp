// Any bytes as VRK.NFO, through the font loader and the logo decoder on the emulated PC.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "resources/data_file.h"
#include "resources/logo_decoder.h"
#include "support/temporary_directory.h"
#include "support/test_pc.h"

namespace {

// Making a machine costs more than a run, so one machine serves many runs, until its extended
// memory no longer holds another font and logo.
constexpr machine::Settings FuzzMachine{.conventionalFree = 128 * 1024,
                                        .extendedFree = machine::MaxExtendedFree};
constexpr uint32_t MemoryPerRun = vrk::FontSize + vrk::LogoSize;

vrk::Platform& ReadyPlatform() {
  static std::optional<vrk::test::TestPc> machine;
  if (!machine || machine->platform.ExtendedFreeSize() < MemoryPerRun) {
    machine.reset();
    machine.emplace(vrk::test::TestPcOptions{.settings = FuzzMachine, .trace = false});
    machine->platform.AllocBounceBuffer();
  }
  return machine->platform;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input becomes VRK.NFO in a directory of our own, so that a run never touches anyone
  // else's files.
  static const vrk::test::TemporaryDirectory directory;
  directory.Write(vrk::DataFileName, std::span(data, size));
  vrk::Platform& platform = ReadyPlatform();
  vrk::DataFile dataFile;
  if (vrk::OpenDataFile(platform, dataFile) != vrk::Success) std::abort();
  if (vrk::LoadFont(platform, dataFile) == vrk::Success) {
    const std::optional<uint32_t> logo = platform.AllocExtended(vrk::LogoSize);
    if (!logo) std::abort();
    static vrk::LogoDecoder decoder;  // one for all runs, as in the program: state carries over
    vrk::Palette palette{};
    decoder.DecodeLogo(platform, dataFile.handle,
                       platform.Linear(*logo, vrk::LogoSize).first<vrk::LogoSize>(), palette);
  }
  platform.FileClose(dataFile.handle);  // a failed run leaves it open; DOS has few handles
  return 0;
}
