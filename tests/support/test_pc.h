#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "hosts/headless/headless_host.h"
#include "hosts/keys/pc_key.h"
#include "machine/fault.h"
#include "machine/pc.h"
#include "machine/settings.h"
#include "machine/trace.h"
#include "memory_file.h"
#include "platform/platform.h"

namespace vrk::test {

// The headless host, with hooks for a test that watches the PC. At the keyboard sits either the
// headless host's typist (the keys of its script, one whenever the program waits for a key, then
// Esc) or nobody: then keys reach the PC only when the test types them.
class TestHost : public hosts::HeadlessHost {
 public:
  TestHost(std::vector<hosts::KeyBytes> keys, bool typist)
      : HeadlessHost(std::move(keys), ""), typist(typist) {}

  void KeyboardIdle(machine::Pc& pc) override {
    if (onKeyboardIdle) onKeyboardIdle(pc);
    if (typist) HeadlessHost::KeyboardIdle(pc);
  }
  void VideoModeChanged(machine::Pc& pc, machine::VideoMode mode) override {
    if (onVideoModeChanged) onVideoModeChanged(pc, mode);
  }

  std::function<void(machine::Pc&)> onKeyboardIdle;
  std::function<void(machine::Pc&, machine::VideoMode)> onVideoModeChanged;

 private:
  const bool typist;
};

// What a TestPc is made with.
struct TestPcOptions {
  machine::Settings settings{};
  std::vector<hosts::KeyBytes> keys{};  // typed before the Esc that ends a run
  bool typist = true;                   // false: nobody at the keyboard
  bool trace = true;                    // false for runs too long to keep every line of
};

// Runs code that ends the process through DOS (the program, ErrorExit): the exit status it ends
// with, or -1 when it returns instead.
inline int RunToExit(const std::function<void()>& code) {
  try {
    code();
  } catch (const machine::ProcessExit& exit) {
    return exit.status;
  }
  return -1;
}

// The emulated PC of the tests, benchmarks and fuzz targets, with the program's platform over it:
// the headless host's virtual time, and the console and the trace caught in memory.
struct TestPc {
  explicit TestPc(const TestPcOptions& options = {})
      : host(options.keys, options.typist),
        trace(options.trace ? traceFile.File() : nullptr),
        pc(options.settings, host, trace, console.File()) {}

  std::string Console() { return console.Text(); }
  std::string TraceText() { return traceFile.Text(); }
  // The trace lines written since the last call.
  std::vector<std::string> TakeTraceLines() { return traceFile.TakeLines(); }

  // The bytes, as the keyboard controller receives them from the keyboard.
  void Type(std::initializer_list<uint8_t> bytes) {
    for (const uint8_t byte : bytes) pc.keyboard().Receive(byte);
  }

  // Runs the whole program until it ends: its exit status.
  int RunProgram() {
    Program program(platform);
    return RunToExit([&] { program.Run(); });
  }

  TestHost host;
  MemoryFile console;
  MemoryFile traceFile;
  machine::Trace trace;
  machine::Pc pc;
  Platform platform{pc};
};

}  // namespace vrk::test
