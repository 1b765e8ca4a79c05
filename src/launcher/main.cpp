/*
 * Runs the viewer from the command line: it parses the options, chooses the DOS directory, opens
 * the optional recording, then the host (wrapped by a recording host when recording), then the
 * optional trace. It then runs the program and finally finishes the trace and closes standard
 * output. Each step that can fail returns at once with its own exit status. Before any late
 * failure message is printed, the host is reset so that a terminal host has restored the terminal
 * first, and later failures overwrite the run's status.
 */
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/exit_status.h"
#include "hosts/files/output_file.h"
#include "hosts/files/standard_output.h"
#include "hosts/headless/headless_host.h"
#include "hosts/recording/recording_host.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/terminal/terminal_host.h"
#include "hosts/video/open_video_encoder.h"
#include "launcher/dos_directory.h"
#include "launcher/options.h"
#include "launcher/trace_file.h"
#include "machine/fault.h"
#include "run/run_program.h"

namespace {

using vrk::TraceFile;

namespace exit_status = vrk::exit_status;

int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "vrk-info: %s\n", message.c_str());
  return status;
}

int Usage(const std::string& message) {
  std::fprintf(stderr, "vrk-info: %s\nTry 'vrk-info --help'.\n", message.c_str());
  return exit_status::Usage;
}

using OpenedHost = vrk::Result<std::unique_ptr<vrk::machine::Host>>;

// The host as the machine sees it.
template <typename T>
OpenedHost AsHost(vrk::Result<std::unique_ptr<T>> opened) {
  // A failure is passed on as it is; a success is converted to a pointer to the Host base.
  if (!opened.ok()) return opened.Failure();
  return std::unique_ptr<vrk::machine::Host>(std::move(*opened));
}

OpenedHost OpenSdlHost(const vrk::Options& options) {
  return AsHost(vrk::hosts::SdlHost::Open({.scale = options.scale,
                                           .fullscreen = options.fullscreen,
                                           .recordFormat = options.recordFormat}));
}

OpenedHost OpenTerminalHost(const vrk::Options& options) {
  return AsHost(vrk::hosts::TerminalHost::Open(options.terminalMode));
}

bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* const value = std::getenv(name);
    // A variable set to the empty string counts as unset.
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// A window where there is a display, else the terminal we were started from; without either
// there is nothing to show the screen on, and only the headless host makes sense.
OpenedHost OpenAutomaticHost(const vrk::Options& options) {
  // Kept as the reason shown when no display is named; it is replaced by the window's own error
  // when a display is named but the window cannot open.
  std::string windowError = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  if (DisplayNamed()) {
    OpenedHost window = OpenSdlHost(options);
    if (window.ok()) return window;
    windowError = window.error();
  }
  // The terminal host is tried without reporting why the window failed, and its own failure is
  // returned unchanged.
  if (isatty(STDOUT_FILENO)) return OpenTerminalHost(options);
  return vrk::Error{"no window (" + windowError +
                    ") and standard output is not a terminal; use --host=headless to run without "
                    "either"};
}

OpenedHost OpenHost(const vrk::Options& options) {
  switch (options.host) {
    case vrk::HostKind::headless:
      // Only the headless host takes the scripted keys, the screenshot and text outputs, and the
      // delay that KeyDelay derives.
      return std::unique_ptr<vrk::machine::Host>(std::make_unique<vrk::hosts::HeadlessHost>(
          options.keys, options.screenshot, options.text, vrk::KeyDelay(options)));
    case vrk::HostKind::sdl: {
      OpenedHost window = OpenSdlHost(options);
      if (!window.ok()) {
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

// The run with its trace, if one is asked for: the status the run ends with, or 73 when an
// output could not be written.
int Run(const vrk::Options& options, const std::filesystem::path& directory,
        vrk::machine::Host& host, TraceFile* traceFile) {
  vrk::machine::Trace trace(traceFile != nullptr ? traceFile->Stream() : nullptr);
  vrk::machine::Settings settings = options.machine;
  settings.directory = directory;
  int status = vrk::RunProgram(settings, host, trace, stderr);
  // Checked even after a run that ended with a failure status; a failure here replaces that
  // status.
  if (const vrk::Status written = host.OutputWritten(); !written.ok()) {
    status = Fail(written.error(), exit_status::CannotCreate);
  }
  return status;
}

int Main(const std::vector<std::string>& arguments) {
  const vrk::Result<vrk::Options> parsed = vrk::ParseOptions(arguments);
  if (!parsed.ok()) return Usage(parsed.error());
  const vrk::Options& options = *parsed;
  if (options.help || options.version) {
    std::fputs(options.help ? vrk::UsageText : vrk::VersionText, stdout);
    return 0;
  }
  const vrk::Result<std::filesystem::path> directory =
      vrk::ChooseDosDirectory(options.directory, vrk::InstalledDataDirectory);
  if (!directory.ok()) return Usage(directory.error());

  std::unique_ptr<vrk::hosts::Recording> recording;
  if (!options.record.empty()) {
    vrk::Result<std::unique_ptr<vrk::hosts::VideoEncoder>> encoder =
        vrk::hosts::OpenVideoEncoder(*vrk::hosts::VideoFormatOfPath(options.record));
    if (!encoder.ok()) return Usage("--record: " + encoder.error());
    vrk::Result<std::unique_ptr<vrk::hosts::Recording>> opened =
        vrk::hosts::Recording::Open(options.record, std::move(*encoder), 0);
    if (!opened.ok()) return Fail(opened.error(), exit_status::CannotCreate);
    recording = std::move(*opened);
  }

  OpenedHost opened = OpenHost(options);
  if (!opened.ok()) return Usage(opened.error());
  std::unique_ptr<vrk::machine::Host> host = std::move(*opened);
  if (recording) {
    // From here on the machine sees only the wrapper, which holds the real host.
    host = std::make_unique<vrk::hosts::RecordingHost>(std::move(host), std::move(recording));
  }

  std::unique_ptr<TraceFile> traceFile;
  // Built before the file is opened, since both an opening failure and a failure at Finish use it.
  const std::string traceFailure =
      "cannot write the trace " + vrk::hosts::OutputName(options.trace);
  if (!options.trace.empty()) {
    vrk::Result<std::unique_ptr<TraceFile>> trace = TraceFile::Open(options.trace);
    if (!trace.ok()) {
      host.reset();  // the terminal back to normal, so that the message stays readable
      return Fail(traceFailure + ": " + trace.error(), exit_status::CannotCreate);
    }
    traceFile = std::move(*trace);
  }

  int status = 0;
  // Only MachineFault is handled here; std::bad_alloc reaches main.
  try {
    status = Run(options, *directory, *host, traceFile.get());
  } catch (const vrk::machine::MachineFault& fault) {
    // Reset before printing, for the same reason as where the trace fails to open.
    host.reset();
    status = Fail(std::string("internal fault: ") + fault.what(), exit_status::Internal);
  }
  // The trace is finished after a fault as well, so its buffered bytes are flushed; a failure here
  // replaces whatever status the run gave.
  if (traceFile) {
    if (const vrk::Status finished = traceFile->Finish(); !finished.ok()) {
      host.reset();
      status = Fail(traceFailure + ": " + finished.error(), exit_status::CannotCreate);
    }
  }
  return status;
}

// The status, unless standard output lost what was printed: then 73, and a line that says so.
int CloseStandardOutput(int status) {
  const vrk::Status closed = vrk::hosts::CloseStandardOutput();
  if (closed.ok()) return status;
  // A run that already failed keeps its own status; only a successful run is turned into
  // CannotCreate.
  return Fail(closed.error(), status == 0 ? exit_status::CannotCreate : status);
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // a file grown past its size limit is a write error, EFBIG
  try {
    // Starting at argv + 1 leaves out the program name, so Main sees only the options.
    return CloseStandardOutput(Main(std::vector<std::string>(argv + 1, argv + argc)));
  } catch (const std::bad_alloc&) {
    // An allocation failure anywhere in Main lands here, and standard output is then not closed.
    return Fail("out of memory", exit_status::Internal);
  }
}
