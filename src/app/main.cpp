/*
 * Reads the command line, opens the optional trace file, builds the host and runs the program on
 * an emulated PC, turning how it ended into the process's exit status. A bad option, key list,
 * host choice or trace path ends with 64 before any machine exists; a MachineFault ends with 70; a
 * screenshot the headless host could not write ends with 73. Otherwise the status the program
 * handed to DOS is returned.
 */
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/program.h"
#include "hosts/headless_host.h"
#include "hosts/key_script.h"
#include "hosts/terminal/terminal_host.h"
#include "machine/fault.h"
#include "machine/pc.h"
#include "platform/platform.h"

namespace {

// The sysexits.h values EX_USAGE, EX_SOFTWARE and EX_CANTCREAT, written out.
constexpr int UsageError = 64;
constexpr int InternalFault = 70;
constexpr int CannotCreateOutput = 73;

// Lets unique_ptr close the trace file on every return from main; declared before the Trace, so it
// is closed after it.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

int Usage(const std::string& message) {
  std::fprintf(stderr, "vrk-info: %s\nTry 'vrk-info --help'.\n", message.c_str());
  return UsageError;
}

// The key list is parsed first whatever the host kind, so a bad --keys is a usage error even with
// the terminal host; only the headless host is handed the keys and the screenshot path. On failure
// returns null with the reason in error.
std::unique_ptr<machine::Host> MakeHost(const vrk::Options& options, std::string& error) {
  const hosts::KeyScript script = hosts::ParseKeyScript(options.keys);
  if (!script.error.empty()) {
    error = script.error;
    return nullptr;
  }
  if (options.host == vrk::HostKind::terminal) {
    return hosts::TerminalHost::Create(options.terminalMode, error);
  }
  if (options.host != vrk::HostKind::headless) {
    error = "no display or terminal host is built in yet; use --host=headless";
    return nullptr;
  }
  return std::make_unique<hosts::HeadlessHost>(script.keys, options.screenshot);
}

// The program leaves only by throwing ProcessExit, whose status is returned; a MachineFault passes
// through to main.
int RunMachine(const vrk::Options& options, machine::Host& host, machine::Trace& trace) {
  machine::Pc pc(options.machine, host, trace, stderr);
  vrk::Platform platform(pc);
  vrk::Program program(platform);
  try {
    program.Run();
  } catch (const machine::ProcessExit& exit) {
    return exit.status;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const vrk::ParsedOptions parsed =
      vrk::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) return Usage(parsed.error);
  const vrk::Options& options = parsed.options;
  if (options.help) {
    std::fputs(vrk::UsageText, stdout);
    return 0;
  }

  File traceFile;
  if (!options.trace.empty()) {
    traceFile.reset(std::fopen(options.trace.c_str(), "w"));
    if (!traceFile) return Usage("cannot write the trace to '" + options.trace + "'");
  }
  machine::Trace trace(traceFile.get());

  std::string error;
  std::unique_ptr<machine::Host> host = MakeHost(options, error);
  if (!host) return Usage(error);

  // A failed screenshot replaces whatever status the program ended with.
  try {
    const int status = RunMachine(options, *host, trace);
    const auto* headless = dynamic_cast<const hosts::HeadlessHost*>(host.get());
    if (headless != nullptr && !headless->ScreenshotError().empty()) {
      std::fprintf(stderr, "vrk-info: %s\n", headless->ScreenshotError().c_str());
      return CannotCreateOutput;
    }
    return status;
  } catch (const machine::MachineFault& fault) {
    host.reset();  // the terminal back to normal, so that the message stays readable
    std::fprintf(stderr, "vrk-info: internal fault: %s\n", fault.what());
    return InternalFault;
  }
}
