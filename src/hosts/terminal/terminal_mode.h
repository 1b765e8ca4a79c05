#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vrk::hosts {

// How the terminal host draws: one of the graphics protocols at full resolution, character cells
// in direct or 256 colours, or no picture at all, only the screen's text as plain lines.
// Automatic asks the terminal and the environment.
enum class TerminalMode : uint8_t { automatic, kitty, sixel, iterm2, truecolor, colors256, text };

std::optional<TerminalMode> ParseTerminalMode(const std::string& name);
// The name ParseTerminalMode takes for `mode`.
const char* TerminalModeName(TerminalMode mode);
// The names ParseTerminalMode knows, for messages.
extern const char* const TerminalModeNames;

}  // namespace vrk::hosts
