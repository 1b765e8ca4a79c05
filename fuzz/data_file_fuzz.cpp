// Any bytes as VRK.NFO, through the font loader and the logo decoder on the emulated PC.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "hosts/headless_host.h"
#include "machine/pc.h"
#include "platform/platform.h"
#include "resources/data_file.h"
#include "resources/logo_decoder.h"

namespace {

// Making a machine costs more than a run, so one machine serves many runs, until its extended
// memory no longer holds another font and logo.
constexpr machine::Settings FuzzMachine{.conventionalFree = 128 * 1024,
                                        .extendedFree = machine::MaxExtendedFree};
constexpr uint32_t MemoryPerRun = vrk::FontSize + vrk::LogoSize;

struct Machine {
  hosts::HeadlessHost host{{}, ""};
  machine::Trace trace;
  std::optional<machine::Pc> pc;
  std::optional<vrk::Platform> platform;

  vrk::Platform& Ready() {
    if (!platform || platform->ExtendedFreeSize() < MemoryPerRun) {
      platform.reset();
      pc.emplace(FuzzMachine, host, trace, stderr);
      platform.emplace(*pc);
      platform->AllocBounceBuffer();
    }
    return *platform;
  }
};

void EnterScratchDirectory() {
  static bool entered = false;
  if (entered) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "vrk-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) std::abort();
  entered = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterScratchDirectory();
  {
    std::ofstream file(vrk::DataFileName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  static Machine machine;
  vrk::Platform& platform = machine.Ready();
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
