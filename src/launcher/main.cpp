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
#include "machine/fault.h"
#include "run/run_program.h"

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

using OpenedHost = vrk::Result<std::unique_ptr<vrk::machine::Host>>;

// The host as the machine sees it.
template <typename T>
OpenedHost AsHost(vrk::Result<std::unique_ptr<T>> opened) {
  if (!opened) return vrk::Error{opened.error()};
  return std::unique_ptr<vrk::machine::Host>(std::move(*opened));
}

OpenedHost OpenSdlHost(const vrk::Options& options) {
  return AsHost(
      vrk::hosts::SdlHost::Open({.scale = options.scale, .fullscreen = options.fullscreen}));
}

OpenedHost OpenTerminalHost(const vrk::Options& options) {
  return AsHost(vrk::hosts::TerminalHost::Open(options.terminalMode));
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
OpenedHost OpenAutomaticHost(const vrk::Options& options) {
  std::string windowError = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  if (DisplayNamed()) {
    OpenedHost window = OpenSdlHost(options);
    if (window) return window;
    windowError = window.error();
  }
  if (isatty(STDOUT_FILENO)) return OpenTerminalHost(options);
  return vrk::Error{"no window (" + windowError +
                    ") and standard output is not a terminal; use --host=headless to run without "
                    "either"};
}

OpenedHost OpenHost(const vrk::Options& options) {
  const vrk::Result<std::vector<vrk::hosts::KeyBytes>> keys =
      vrk::hosts::ParseKeyScript(options.keys);
  if (!keys) return vrk::Error{keys.error()};
  switch (options.host) {
    case vrk::HostKind::headless:
      return std::unique_ptr<vrk::machine::Host>(
          std::make_unique<vrk::hosts::HeadlessHost>(*keys, options.screenshot, options.text));
    case vrk::HostKind::sdl: {
      OpenedHost window = OpenSdlHost(options);
      if (!window) {
        return vrk::Error{"no window (" + window.error() +
                          "); try --host=terminal or --host=headless"};
      }
      return window;
    }
    case vrk::HostKind::terminal:
      return OpenTerminalHost(options);
    case vrk::HostKind::automatic:
      break;
  }
  return OpenAutomaticHost(options);
}

}  // namespace

int main(int argc, char** argv) {
  const vrk::Result<vrk::Options> parsed =
      vrk::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok()) return Usage(parsed.error());
  const vrk::Options& options = *parsed;
  if (options.help || options.version) {
    std::fputs(options.help ? vrk::UsageText : vrk::VersionText, stdout);
    return 0;
  }
  const vrk::Result<std::filesystem::path> directory =
      vrk::ChooseDosDirectory(options.directory, vrk::InstalledDataDirectory);
  if (!directory.ok()) return Usage(directory.error());

  File traceFile;
  if (!options.trace.empty()) {
    traceFile.reset(std::fopen(options.trace.c_str(), "w"));
    if (!traceFile) return Usage("cannot write the trace to '" + options.trace + "'");
  }
  vrk::machine::Trace trace(traceFile.get());

  OpenedHost opened = OpenHost(options);
  if (!opened) return Usage(opened.error());
  std::unique_ptr<vrk::machine::Host> host = std::move(*opened);

  try {
    vrk::machine::Settings settings = options.machine;
    settings.directory = *directory;
    const int status = vrk::RunProgram(settings, *host, trace, stderr);
    if (const vrk::Status written = host->OutputWritten(); !written.ok()) {
      std::fprintf(stderr, "vrk-info: %s\n", written.error().c_str());
      return CannotCreateOutput;
    }
    return status;
  } catch (const vrk::machine::MachineFault& fault) {
    host.reset();  // the terminal back to normal, so that the message stays readable
    std::fprintf(stderr, "vrk-info: internal fault: %s\n", fault.what());
    return InternalFault;
  }
}
