// Any bytes as VRK.NFO, through the viewer's whole start-up and screen set-up on the emulated PC,
// headless; the host presses Esc at the first key poll, so every run ends by itself.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "machine/fault.h"
#include "resources/data_file.h"
#include "support/temporary_directory.h"
#include "support/test_pc.h"

namespace {

// Enough extended memory for the program's buffers and no more: the machine is made afresh for
// every run, and its memory is most of that cost.
const vrk::machine::Settings FuzzMachine{.extendedFree = 256 * 1024};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input becomes VRK.NFO in a directory of our own, so that a run never touches anyone
  // else's files.
  static const vrk::test::TemporaryDirectory directory;
  directory.Write(vrk::DataFileName, std::span(data, size));
  vrk::test::TestPc machine({.settings = FuzzMachine, .trace = false});
  try {
    machine.RunProgram();  // every data file ends the run through DOS, shown or refused
  } catch (const vrk::machine::MachineFault& fault) {
    std::fprintf(stderr, "internal fault: %s\n", fault.what());
    std::abort();
  }
  return 0;
}
