// Any bytes as VRK.NFO, through the viewer's whole start-up and screen set-up on the emulated PC,
// headless; the host presses Esc at the first key poll, so every run ends by itself.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/program.h"
#include "hosts/headless_host.h"
#include "machine/fault.h"
#include "machine/pc.h"
#include "platform/platform.h"
#include "resources/data_file.h"
#include "scratch_directory.h"

namespace {

// Enough extended memory for the program's buffers and no more: the machine is made afresh for
// every run, and its memory is most of that cost.
constexpr machine::Settings FuzzMachine{.extendedFree = 256 * 1024};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteInput(vrk::DataFileName, data, size);
  static std::FILE* const console = std::fopen("/dev/null", "w");
  hosts::HeadlessHost host({}, "");
  machine::Trace trace;
  machine::Pc pc(FuzzMachine, host, trace, console);
  vrk::Platform platform(pc);
  vrk::Program program(platform);
  try {
    program.Run();
  } catch (const machine::ProcessExit&) {
    // Every data file ends the run through DOS, shown or refused.
  } catch (const machine::MachineFault& fault) {
    std::fprintf(stderr, "internal fault: %s\n", fault.what());
    std::abort();
  }
  return 0;
}
