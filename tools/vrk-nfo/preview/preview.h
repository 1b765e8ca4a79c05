#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/result.h"
#include "hosts/recording/recording.h"

namespace vrk::nfo {

// The screen a preview ends on, as the viewer's --screenshot and --text write it.
struct PreviewScreen {
  std::vector<uint8_t> png;
  std::string text;  // in plain form; empty when the screen shows none
  Status recorded;   // why the recording, if one was asked for, could not be written
};

// How the viewer ends when it starts on a data file and is left at once: 0 when it shows the
// file, else its start-up status and the error line it printed.
struct ViewerRun {
  int status = 0;
  std::string printed;
};

// Why no run of the viewer could be made: the copy of the data file it reads could not be
// written (a full disk, a file size limit), as good as an output that cannot be written.
inline constexpr char CannotRunMessage[] =
    "cannot write the copy of the data file the viewer reads";

// The viewer's own verdict on dataFile, from a headless run; an error (CannotRunMessage) only
// when no run could be made.
Result<ViewerRun> ViewerReading(std::span<const uint8_t> dataFile);

// Runs the viewer headless on the emulated PC with dataFile as its VRK.NFO, presses keys (a
// --keys list, already checked), and takes the screen once they are done, or says why the viewer
// showed nothing (its own error line, or ours). With a recording, each key waits a second, and
// the run to the end of the fade goes into it.
Result<PreviewScreen> Preview(std::span<const uint8_t> dataFile, const std::string& keys,
                              std::unique_ptr<hosts::Recording> recording = nullptr);

}  // namespace vrk::nfo
