#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hosts/headless_host.h"
#include "hosts/key_script.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/terminal/terminal_host.h"
#include "launcher/dos_directory.h"
#include "launcher/options.h"
#include "launcher/run_program.h"
#include "machine/fault.h"

namespace {

constexpr int UsageError = 64;
constexpr int InternalFault = 70;
constexpr int CannotCreateOutput = 73;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

int Usage(const std::string& message) {
  std::fprintf(stderr, "vrk-info: %s\nTry 'vrk-info --help'.\n", message.c_str());
  return UsageError;
}

std::unique_ptr<machine::Host> MakeSdlHost(const vrk::Options& options, std::string& error) {
  return hosts::SdlHost::Open({.scale = options.scale, .fullscreen = options.fullscreen}, error);
}

std::unique_ptr<machine::Host> MakeTerminalHost(const vrk::Options& options, std::string& error) {
  return hosts::TerminalHost::Create(options.terminalMode, error);
}

bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* const value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// A window where there is a display, else the terminal we were started from; without either
// there is nothing to show the screen on, and only the headless host makes sense.
std::unique_ptr<machine::Host> MakeAutomaticHost(const vrk::Options& options, std::string& error) {
  std::string windowError = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  if (DisplayNamed()) {
    if (std::unique_ptr<machine::Host> host = MakeSdlHost(options, windowError)) return host;
  }
  if (isatty(STDOUT_FILENO)) return MakeTerminalHost(options, error);
  error = "no window (" + windowError +
          ") and standard output is not a terminal; use --host=headless to run without either";
  return nullptr;
}

std::unique_ptr<machine::Host> MakeHost(const vrk::Options& options, std::string& error) {
  const hosts::KeyScript script = hosts::ParseKeyScript(options.keys);
  if (!script.error.empty()) {
    error = script.error;
    return nullptr;
  }
  switch (options.host) {
    case vrk::HostKind::headless:
      return std::make_unique<hosts::HeadlessHost>(script.keys, options.screenshot);
    case vrk::HostKind::sdl:
      if (std::unique_ptr<machine::Host> host = MakeSdlHost(options, error)) return host;
      error = "no window (" + error + "); try --host=terminal or --host=headless";
      return nullptr;
    case vrk::HostKind::terminal:
      return MakeTerminalHost(options, error);
    case vrk::HostKind::automatic:
      break;
  }
  return MakeAutomaticHost(options, error);
}

}  // namespace

int main(int argc, char** argv) {
  const vrk::ParsedOptions parsed =
      vrk::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) return Usage(parsed.error);
  const vrk::Options& options = parsed.options;
  if (options.help || options.version) {
    std::fputs(options.help ? vrk::UsageText : vrk::VersionText, stdout);
    return 0;
  }
  const vrk::DosDirectory directory =
      vrk::ChooseDosDirectory(options.directory, vrk::InstalledDataDirectory);
  if (!directory.error.empty()) return Usage(directory.error);

  File traceFile;
  if (!options.trace.empty()) {
    traceFile.reset(std::fopen(options.trace.c_str(), "w"));
    if (!traceFile) return Usage("cannot write the trace to '" + options.trace + "'");
  }
  machine::Trace trace(traceFile.get());

  std::string error;
  std::unique_ptr<machine::Host> host = MakeHost(options, error);
  if (!host) return Usage(error);

  try {
    machine::Settings settings = options.machine;
    settings.directory = directory.path;
    const int status = vrk::RunProgram(settings, *host, trace, stderr);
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
