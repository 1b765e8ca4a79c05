/*
 * Translates between terminal modes and the names that select them, in both directions, through
 * one table: ParseTerminalMode searches it by name, and TerminalModeName searches it by mode.
 */
#include "hosts/terminal/terminal_mode.h"

#include <array>
#include <utility>

namespace vrk::hosts {
namespace {

// Each mode has exactly one name here, so a mode's name parses back to that mode; an unknown name
// parses to no mode.
constexpr std::array<std::pair<const char*, TerminalMode>, 7> Names = {{
    {"auto", TerminalMode::automatic},
    {"kitty", TerminalMode::kitty},
    {"sixel", TerminalMode::sixel},
    {"iterm2", TerminalMode::iterm2},
    {"truecolor", TerminalMode::truecolor},
    {"256", TerminalMode::colors256},
    {"text", TerminalMode::text},
}};

}  // namespace

const char* const TerminalModeNames = "auto, kitty, sixel, iterm2, truecolor or 256, or text";

std::optional<TerminalMode> ParseTerminalMode(const std::string& name) {
  for (const auto& [text, mode] : Names) {
    if (name == text) return mode;
  }
  return {};
}

const char* TerminalModeName(TerminalMode mode) {
  for (const auto& [text, named] : Names) {
    if (named == mode) return text;
  }
  return "";
}

}  // namespace vrk::hosts
