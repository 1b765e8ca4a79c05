#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "hosts/keys/pc_key.h"
#include "hosts/recording/video_format.h"
#include "hosts/terminal/terminal_mode.h"
#include "machine/settings.h"
#include "machine/vga.h"

namespace vrk {

enum class HostKind : uint8_t { automatic, sdl, terminal, headless };

// The command line: the emulated machine's settings and how the screen is shown.
struct Options {
  machine::Settings machine;
  HostKind host = HostKind::automatic;
  std::string trace;       // file for the platform trace; empty for none
  std::string screenshot;  // PNG written when the scripted keys are done
  std::string text;        // the same screen's text, in plain form; "-" for standard output
  std::vector<hosts::KeyBytes> keys;  // scripted keys for the headless host, each key's bytes
  std::optional<machine::Nanoseconds> keyDelay;  // before each headless key; none: the default
  std::string record;                            // the recording's file; empty for none
  hosts::VideoFormat recordFormat = hosts::VideoFormat::mkv;  // of the window's Shift+F12 clips
  uint32_t scale = 0;  // window scale; 0 picks the largest that fits
  bool fullscreen = false;
  hosts::TerminalMode terminalMode = hosts::TerminalMode::automatic;
  std::string directory;  // the host directory DOS shows as current (--dir); empty to choose
  bool help = false;
  bool version = false;
};

// The emulated time the headless host waits before each key: --key-delay, else a second when
// recording (so that each screen is seen), else none.
machine::Nanoseconds KeyDelay(const Options& options);

// The options of the command line, or why it was not understood: a wrong value, or keys that end
// the viewer before a screenshot or text is taken.
Result<Options> ParseOptions(const std::vector<std::string>& arguments);
extern const char* const UsageText;
extern const char* const VersionText;

}  // namespace vrk
