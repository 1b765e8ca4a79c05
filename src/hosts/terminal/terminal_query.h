#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "hosts/terminal/terminal_mode.h"

namespace vrk::hosts {

// What the terminal said about itself when asked.
struct TerminalAnswers {
  bool answered = false;  // it sent its device attributes
  bool sixel = false;     // ... and they include sixel graphics
  bool kitty = false;     // it accepted a kitty graphics query
  bool palette = false;   // it told the colour of its palette's entry 0 (OSC 4)
  std::string typed{};    // what else came meanwhile: keys the user typed, for the program
};

// Reads the answers to the queries that AskTerminal sends, from everything the terminal sent.
TerminalAnswers ParseAnswers(std::string_view received);

// What the terminal sent besides its answers (device attributes, APC and OSC strings): the keys
// typed while it was asked. An answer cut short by the wait's end is dropped with what follows.
std::string TypedBesideAnswers(std::string_view received);

// Asks the terminal on `input`/`output` (in raw mode) for its graphics, waiting at most `timeout`
// for a terminal that does not answer.
TerminalAnswers AskTerminal(int input, int output, std::chrono::milliseconds timeout);

// What the environment says the terminal can do (TERM, COLORTERM, TERM_PROGRAM and the like).
struct TerminalEnvironment {
  bool kitty = false;
  bool iterm2 = false;
  bool sixel = false;
  bool directColour = false;
};
TerminalEnvironment ReadEnvironment();

// Whether the terminal that `term` (TERM's value, null when unset) names takes nothing but lines
// of text: none named, or "dumb".
bool TakesOnlyLines(const char* term);

// The best the terminal offers: a graphics protocol (kitty, then iTerm2, then sixel) before
// character cells, direct colour before 256 colours.
TerminalMode ChooseMode(const TerminalAnswers& answers, const TerminalEnvironment& environment);

// Whether the terminal's answers show that it cannot draw in the graphics protocol of `mode`.
bool Lacks(const TerminalAnswers& answers, TerminalMode mode);

// The best of the symbols modes, direct colour before 256 colours.
TerminalMode SymbolsMode(const TerminalEnvironment& environment);

}  // namespace vrk::hosts
