/*
 * Builds an emulated PC, a Platform over it and the Program, in that order, runs the program, and
 * returns the status carried by the ProcessExit it throws.
 */
#include "run/run_program.h"

#include "app/program.h"
#include "machine/fault.h"
#include "machine/pc.h"
#include "platform/platform.h"

namespace vrk {

uint8_t RunProgram(const machine::Settings& settings, machine::Host& host, machine::Trace& trace,
                   std::FILE* console) {
  machine::Pc pc(settings, host, trace, console);
  Platform platform(pc);
  Program program(platform);
  try {
    program.Run();
  } catch (const machine::ProcessExit& exit) {
    return exit.status;
  }
}

}  // namespace vrk
