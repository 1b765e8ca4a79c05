/*
 * Turns the command-line arguments into an Options value. Each argument is either one of three
 * bare flags or NAME=VALUE, where NAME selects a Setter from a table; the Setter checks VALUE and
 * writes it into Options or its machine settings. Arguments are handled in order, a later one
 * overwriting an earlier one of the same name, and parsing stops at the first rejected argument.
 * Once all arguments are read, the keys are checked against a requested screenshot or text, and
 * KeyDelay derives the headless key delay from the result.
 */
#include "launcher/options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "hosts/keys/key_script.h"

namespace vrk {
namespace {

using Setter = std::function<Status(Options&, const std::string& value)>;

// Accepts only decimal digits that fill the whole text. from_chars rejects signs and spaces,
// anything after the digits (as in "12x") leaves end short of the text, and a value beyond
// uint32_t fails with result_out_of_range.
std::optional<uint32_t> Number(const std::string& text) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
  return value;
}

Status SetMachine(Options& o, const std::string& value) {
  // Built once, on the first call; the value must match a key exactly, case included.
  static const std::map<std::string, machine::VideoCard> cards = {
      {"svga", machine::VideoCard::svga},
      {"vga", machine::VideoCard::vga},
      {"ega", machine::VideoCard::ega},
      {"svga-no101", machine::VideoCard::svgaNo101}};
  const auto card = cards.find(value);
  if (card == cards.end()) return Error{"--machine takes svga, vga, ega or svga-no101"};
  o.machine.card = card->second;
  return {};
}

Status SetGranularity(Options& o, const std::string& value) {
  const std::optional<uint32_t> kb = Number(value);
  // A power of two has one bit set, so kb & (kb - 1) is zero only for those: 32 & 31 is 0, while
  // 48 & 47 is 32, so 48 is rejected.
  if (!kb || *kb == 0 || *kb > 64 || (*kb & (*kb - 1)) != 0) {
    return Error{"--granularity takes 1, 2, 4, 8, 16, 32 or 64"};
  }
  o.machine.granularityKb = *kb;
  return {};
}

// Returns a setter for one unsigned field of the machine settings, chosen by member pointer; the
// limit is inclusive and 0 is accepted.
Setter MemorySetter(uint32_t machine::Settings::*field, uint32_t limit, std::string name) {
  return [field, limit, name](Options& o, const std::string& value) -> Status {
    const std::optional<uint32_t> bytes = Number(value);
    if (!bytes || *bytes > limit) {
      return Error{name + " takes a number of bytes up to " + std::to_string(limit)};
    }
    o.machine.*field = *bytes;
    return {};
  };
}

Status SetHost(Options& o, const std::string& value) {
  static const std::map<std::string, HostKind> hosts = {{"auto", HostKind::automatic},
                                                        {"sdl", HostKind::sdl},
                                                        {"terminal", HostKind::terminal},
                                                        {"headless", HostKind::headless}};
  const auto host = hosts.find(value);
  if (host == hosts.end()) return Error{"--host takes auto, sdl, terminal or headless"};
  o.host = host->second;
  return {};
}

Status SetScale(Options& o, const std::string& value) {
  const std::optional<uint32_t> scale = Number(value);
  // Zero is rejected here even though Options::scale uses 0 for the largest that fits; leaving
  // --scale out keeps that default.
  if (!scale || *scale == 0 || *scale > 16)
    return Error{"--scale takes a whole number from 1 to 16"};
  o.scale = *scale;
  return {};
}

Status SetTerminalMode(Options& o, const std::string& value) {
  const std::optional<hosts::TerminalMode> mode = hosts::ParseTerminalMode(value);
  if (!mode) return Error{std::string("--terminal-mode takes ") + hosts::TerminalModeNames};
  o.terminalMode = *mode;
  return {};
}

Status SetDirectory(Options& o, const std::string& value) {
  // An empty --dir is rejected, so an empty directory field means the option was not given.
  if (value.empty()) return Error{"--dir takes a directory"};
  o.directory = value;
  return {};
}

Status SetKeys(Options& o, const std::string& value) {
  // A later --keys replaces the earlier list instead of adding to it.
  Result<std::vector<hosts::KeyBytes>> keys = hosts::ParseKeyScript(value);
  if (!keys.ok()) return keys.Failure();
  o.keys = std::move(*keys);
  return {};
}

Status SetKeyDelay(Options& o, const std::string& value) {
  constexpr double MaxSeconds = 3600;
  // The negated comparison also rejects NaN, which from_chars can parse; an infinity fails the
  // upper bound.
  double seconds = -1;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  if (error != std::errc() || end != value.data() + value.size() || !(seconds >= 0) ||
      seconds > MaxSeconds) {
    return Error{"--key-delay takes a number of seconds from 0 to 3600, such as 0.5"};
  }
  // Rounded to whole nanoseconds: 0.5 becomes 500000000.
  o.keyDelay = static_cast<machine::Nanoseconds>(std::llround(seconds * 1e9));
  return {};
}

Status SetRecord(Options& o, const std::string& value) {
  // Only the format is checked here and then dropped; the path is kept, and its format is found
  // again when the recording is opened.
  const Result<hosts::VideoFormat> format = hosts::RecordingFormat(value);
  if (!format.ok()) return format.Failure();
  o.record = value;
  return {};
}

Status SetRecordFormat(Options& o, const std::string& value) {
  const std::optional<hosts::VideoFormat> format = hosts::VideoFormatNamed(value);
  if (!format) {
    return Error{std::string("--record-format takes one of ") + hosts::VideoExtensions +
                 " without its dot"};
  }
  o.recordFormat = *format;
  return {};
}

// Stores any text unchanged, including an empty one, which for --trace means no trace.
Setter Text(std::string Options::*field) {
  return [field](Options& o, const std::string& value) -> Status {
    o.*field = value;
    return {};
  };
}

// Keyed by the part before '='; built on first use and shared by every later call.
const std::map<std::string, Setter>& ValueOptions() {
  static const std::map<std::string, Setter> options = {
      {"--machine", SetMachine},
      {"--granularity", SetGranularity},
      {"--conventional", MemorySetter(&machine::Settings::conventionalFree,
                                      machine::MaxConventionalFree, "--conventional")},
      {"--extended",
       MemorySetter(&machine::Settings::extendedFree, machine::MaxExtendedFree, "--extended")},
      {"--host", SetHost},
      {"--trace", Text(&Options::trace)},
      {"--screenshot", Text(&Options::screenshot)},
      {"--text", Text(&Options::text)},
      {"--keys", SetKeys},
      {"--key-delay", SetKeyDelay},
      {"--record", SetRecord},
      {"--record-format", SetRecordFormat},
      {"--scale", SetScale},
      {"--terminal-mode", SetTerminalMode},
      {"--dir", SetDirectory},
  };
  return options;
}

Status ParseOne(Options& options, const std::string& argument) {
  // These flags must match the whole argument, so --help=1 goes on to the table and is reported as
  // unknown.
  if (argument == "--help" || argument == "-h") {
    options.help = true;
    return {};
  }
  if (argument == "--version") {
    options.version = true;
    return {};
  }
  if (argument == "--fullscreen") {
    options.fullscreen = true;
    return {};
  }
  const size_t equals = argument.find('=');
  // Without '=', npos makes substr take the whole argument as the name.
  const std::string name = argument.substr(0, equals);
  const auto option = ValueOptions().find(name);
  if (option == ValueOptions().end()) return Error{"unknown option '" + argument + "'"};
  // A known name without '=' is an error, while --scale= passes an empty value to its setter,
  // where Number rejects it.
  if (equals == std::string::npos) return Error{name + " needs a value: " + name + "=..."};
  return option->second(options, argument.substr(equals + 1));
}

}  // namespace

machine::Nanoseconds KeyDelay(const Options& options) {
  constexpr machine::Nanoseconds Second = 1'000'000'000;
  // An explicit --key-delay, even 0, wins over the default of a second when recording.
  return options.keyDelay.value_or(options.record.empty() ? 0 : Second);
}

Result<Options> ParseOptions(const std::vector<std::string>& arguments) {
  Options options;
  // --help and --version do not stop the loop, so a wrong argument after them still fails the
  // parse.
  for (const std::string& argument : arguments) {
    if (const Status understood = ParseOne(options, argument); !understood.ok()) {
      return understood.Failure();
    }
  }
  // Checked after the loop, so the result does not depend on whether --keys comes before or after
  // --screenshot or --text.
  if (!options.screenshot.empty() || !options.text.empty()) {
    if (const Status kept = hosts::CheckKeysKeepTheScreen(options.keys); !kept.ok()) {
      return kept.Failure();
    }
  }
  return options;
}

// VRK_DATA_DIR is joined as a string literal between two raw literals, so the help names the data
// directory fixed at build time.
const char* const UsageText =
    R"(Usage: vrk-info [OPTION]...
Shows Vorkel's info page, read from VRK.NFO in the current directory of the
emulated DOS. Keys: Down and Up change the topic, Right and Left scroll it,
Esc leaves.

Where DOS finds VRK.NFO (any case of the name: vrk.nfo, Vrk.Nfo, ...):
  --dir=DIR             DOS's current directory is DIR
  without --dir         the working directory when it holds the file, else
                        )" VRK_DATA_DIR R"( when that holds one

The emulated PC:
  --machine=CARD        svga (default), vga (no VESA BIOS), ega (no VGA),
                        svga-no101 (a VESA BIOS without mode 0x101)
  --granularity=KB      display window granularity: 1, 2, 4, 8, 16, 32 or 64 (default)
  --conventional=BYTES  free conventional memory at start (default 614400)
  --extended=BYTES      free extended memory at start (default 15728640)
  --trace=FILE          write every interrupt, port access, IRQ and allocation to FILE

Where the screen is shown:
  --host=HOST           auto (default), sdl (a window), terminal, or headless
  --scale=N             window scale (sdl; default: the largest that fits, at most 3)
  --fullscreen          start in fullscreen (sdl)
  --terminal-mode=MODE  force a terminal drawing mode (terminal): kitty, sixel,
                        iterm2, truecolor, 256 or text (default auto: what the terminal
                        offers, text when TERM is dumb or unset); truecolor and 256 draw
                        the picture in symbols with the screen's text over it in real
                        characters, to read and copy; text writes only the screen's
                        text as plain lines, then what each key changed (for screen
                        readers, braille displays and logs)
  --keys=LIST           keys to press, comma-separated (headless): esc, up, down,
                        left, right, pause, enter, space, letters, digits, f1..f12,
                        or raw keyboard controller bytes such as 0x1d; with
                        --screenshot or --text, without esc (it ends the viewer)
  --screenshot=FILE     write the screen as an indexed PNG once the keys are done
  --text=FILE           write the same screen's text as UTF-8 lines, a blank line
                        between its parts, the chosen topic marked '> ' (headless)
  --key-delay=SECONDS   emulated time before each key and the final Esc (headless;
                        default 1 when recording, else 0)

Recording (every host; FILE is not -):
  --record=FILE         record the display from its first picture to the end of the
                        fade; the extension picks the format: .mkv (FFV1, lossless),
                        .mp4 (H.264), .webm (VP9), .gif or .apng/.png (lossless)
  --record-format=EXT   the format of the window's Shift+F12 recordings (default mkv)

FILE is - for standard output; a FIFO or a device is written as it is, a
regular file replaced whole, keeping its permissions.

  --help                show this text
  --version             show the version

Exit status: 0 after Esc; 1 to 8 when start-up fails (the message says why);
64 for a wrong command line (or --record in a build that cannot record); 70 for
an internal fault or no memory left; 73 when the screenshot, the text, the
recording, the trace or standard output cannot be written.
)";

// VRK_VERSION is joined the same way, fixed at build time.
const char* const VersionText = "vrk-info " VRK_VERSION "\n";

}  // namespace vrk
