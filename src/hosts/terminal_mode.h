#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vrk::hosts {

// How the terminal host draws: one of the graphics protocols at full resolution, or character
// cells in direct or 256 colours. Automatic asks the terminal and the environment.
enum class TerminalMode : uint8_t { automatic, kitty, sixel, iterm2, truecolor, colors256 };

std::optional<TerminalMode> ParseTerminalMode(const std::string& name);
// The names ParseTerminalMode knows, for messages.
extern const char* const TerminalModeNames;

}  // namespace vrk::hosts
