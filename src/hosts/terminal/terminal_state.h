#pragma once

#include <cstdint>
#include <string>

#include "common/result.h"

namespace vrk::hosts {

// The terminal taken over for the full screen, and put back exactly as it was on every way out:
// Restore, the destructor, a signal that ends the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// SIGPIPE) or a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT). Putting it back leaves the
// alternate screen, shows the cursor and restores the input mode saved at construction; it never
// waits long for a terminal that takes no output. A stop (Ctrl-Z, SIGTSTP; SIGTTIN or SIGTTOU
// in the background) puts it back too, and the terminal is taken again when the process is
// continued in the foreground. One at a time: the signal handlers share its state.
class TerminalState {
 public:
  // The whole screen, or only the input, for a host that writes nothing but lines of text and
  // must send no escape sequence.
  enum class Scope : uint8_t { fullScreen, inputOnly };

  // `input` is the terminal read for keys and whose mode is changed, `output` where drawing goes.
  TerminalState(int input, int output);
  ~TerminalState();
  TerminalState(const TerminalState&) = delete;
  TerminalState& operator=(const TerminalState&) = delete;

  // Whether the input is a terminal whose mode could be saved, and why not.
  const Status& Ready() const { return ready; }

  // Raw input (no echo, no line editing, Ctrl-C as a byte, Ctrl-Z still stops); for the full
  // screen also the alternate screen and no cursor. From the background it waits, stopped, for
  // the foreground.
  void TakeOver(Scope scope = Scope::fullScreen);
  // Back to what was saved; harmless when already there.
  void Restore();
  // The terminal's colour palette was changed: putting the terminal back resets it to the
  // terminal's own (OSC 104).
  void PaletteChanged();

  // Readable once the terminal was taken again after a stop: whatever it showed is gone.
  int ResumedDescriptor() const;
  // Whether that happened since the last call.
  bool TakeResumed();

 private:
  Status ready;
};

}  // namespace vrk::hosts
