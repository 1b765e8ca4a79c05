#include "preview/preview.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/exit_status.h"
#include "hosts/files/screenshot.h"
#include "hosts/headless/headless_host.h"
#include "hosts/keys/key_script.h"
#include "hosts/recording/recording_host.h"
#include "machine/fault.h"
#include "resources/data_file.h"
#include "run/memory_file.h"
#include "run/run_program.h"

namespace vrk::nfo {
namespace {

// The viewer reads VRK.NFO from the current directory of DOS: for the run, that is a private
// directory holding a copy of the file, removed afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vrk-nfo-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // Empty when no directory could be made.
  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

// What the program printed on its console, without the line ends after its last line.
std::string Printed(MemoryFile& console) {
  std::string printed(console.Text());
  while (!printed.empty() && (printed.back() == '\n' || printed.back() == '\r')) printed.pop_back();
  return printed;
}

bool WriteDataFile(const std::filesystem::path& directory, std::span<const uint8_t> bytes) {
  std::ofstream file(directory / DataFileName, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file.flush());
}

// Runs the viewer on host with dataFile as its VRK.NFO: its status and what it printed (a fault
// of the emulated machine as the viewer's own status for one), or why it could not be run.
Result<ViewerRun> RunViewer(std::span<const uint8_t> dataFile, machine::Host& host) {
  const ScratchDirectory scratch;
  if (scratch.Path().empty() || !WriteDataFile(scratch.Path(), dataFile)) {
    return Error{CannotRunMessage};
  }
  MemoryFile console;
  try {
    machine::Trace trace;
    const machine::Settings settings{.directory = scratch.Path()};
    const int status = RunProgram(settings, host, trace, console.File());
    return ViewerRun{.status = status, .printed = Printed(console)};
  } catch (const machine::MachineFault& fault) {
    return ViewerRun{.status = exit_status::Internal,
                     .printed = std::string("internal fault: ") + fault.what()};
  }
}

}  // namespace

Result<ViewerRun> ViewerReading(std::span<const uint8_t> dataFile) {
  hosts::HeadlessHost host({}, "");
  return RunViewer(dataFile, host);
}

Result<PreviewScreen> Preview(std::span<const uint8_t> dataFile, const std::string& keys,
                              std::unique_ptr<hosts::Recording> recording) {
  constexpr machine::Nanoseconds KeyDelayWhenRecording = 1'000'000'000;
  const Result<std::vector<hosts::KeyBytes>> keyBytes = hosts::ParseKeyScript(keys);
  if (!keyBytes.ok()) return keyBytes.Failure();
  const machine::Nanoseconds keyDelay = recording ? KeyDelayWhenRecording : 0;
  auto headless = std::make_unique<hosts::HeadlessHost>(*keyBytes, "", "", keyDelay);
  hosts::HeadlessHost& screen = *headless;
  std::unique_ptr<machine::Host> host = std::move(headless);
  if (recording)
    host = std::make_unique<hosts::RecordingHost>(std::move(host), std::move(recording));
  const Result<ViewerRun> run = RunViewer(dataFile, *host);
  if (!run.ok()) return run.Failure();
  if (run->status == exit_status::Internal) {
    return Error{"the viewer stops with an " + run->printed};
  }
  if (run->status != 0) {
    return Error{"the viewer stops with status " + std::to_string(run->status) + ": " +
                 run->printed};
  }
  if (!screen.FinalScreen()) {
    return Error{"the keys end the viewer before the screen could be taken"};
  }
  Result<std::vector<uint8_t>> png = hosts::EncodePng(*screen.FinalScreen());
  if (!png.ok()) return png.Failure();
  return PreviewScreen{
      .png = std::move(*png), .text = screen.FinalText(), .recorded = host->OutputWritten()};
}

}  // namespace vrk::nfo
