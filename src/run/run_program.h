#pragma once

#include <cstdint>
#include <cstdio>

#include "machine/host.h"
#include "machine/settings.h"
#include "machine/trace.h"

namespace vrk {

// Runs the program on a PC made to `settings`, shown by `host`, printing to `console`, until it
// ends; its exit status. A fault of the emulated machine is thrown on as MachineFault.
uint8_t RunProgram(const machine::Settings& settings, machine::Host& host, machine::Trace& trace,
                   std::FILE* console);

}  // namespace vrk
