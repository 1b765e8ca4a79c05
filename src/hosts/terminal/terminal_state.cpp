#include "hosts/terminal/terminal_state.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace vrk::hosts {
namespace {

constexpr char EnterSequence[] = "\x1b[?1049h\x1b[?25l\x1b[2J";
// CAN and ST first: a signal may come in the middle of a picture, and the terminal must not
// take what follows for more of it.
constexpr char LeaveSequence[] = "\x18\x1b\\\x1b[0m\x1b[2J\x1b[?25h\x1b[?1049l";

constexpr std::array<int, 10> FatalSignals = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
                                              SIGSEGV, SIGBUS,  SIGFPE, SIGILL,  SIGABRT};

// Shared with the signal handler, which may only use what is safe there: write and tcsetattr.
struct Saved {
  int input = -1;
  int output = -1;
  termios mode{};
  volatile sig_atomic_t takenOver = 0;
  volatile sig_atomic_t fullScreen = 0;
  std::array<struct sigaction, FatalSignals.size()> previousActions{};
};
Saved saved;

void WriteAll(int fd, const char* text, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, text, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal is gone: nothing left to put back
    text += written;
    size -= static_cast<size_t>(written);
  }
}

void PutBack() {
  if (!saved.takenOver) return;
  saved.takenOver = 0;
  if (saved.fullScreen) WriteAll(saved.output, LeaveSequence, sizeof LeaveSequence - 1);
  tcsetattr(saved.input, TCSADRAIN, &saved.mode);
}

// The process ends by this signal as it would have without us (SA_RESETHAND put the default
// action back; the raised signal arrives when the handler returns), with the terminal restored.
void RestoreAndDie(int signal) {
  const int savedErrno = errno;
  PutBack();
  raise(signal);
  errno = savedErrno;
}

}  // namespace

TerminalState::TerminalState(int input, int output) {
  if (!isatty(input)) {
    ready = Error{"the terminal host needs a terminal on standard input"};
    return;
  }
  if (tcgetattr(input, &saved.mode) != 0) {
    ready = Error{std::string("cannot read the terminal's mode: ") + std::strerror(errno)};
    return;
  }
  saved.input = input;
  saved.output = output;
  struct sigaction action {};
  action.sa_handler = RestoreAndDie;
  action.sa_flags = SA_RESETHAND;
  // A second signal waits until the first has put the terminal back.
  sigemptyset(&action.sa_mask);
  for (const int signal : FatalSignals) sigaddset(&action.sa_mask, signal);
  for (size_t i = 0; i < FatalSignals.size(); ++i) {
    sigaction(FatalSignals[i], &action, &saved.previousActions[i]);
  }
}

TerminalState::~TerminalState() {
  if (!ready.ok()) return;
  Restore();
  for (size_t i = 0; i < FatalSignals.size(); ++i) {
    sigaction(FatalSignals[i], &saved.previousActions[i], nullptr);
  }
}

void TerminalState::TakeOver(Scope scope) {
  if (saved.takenOver) return;
  termios raw = saved.mode;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | ISTRIP | BRKINT);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // Marked first, so that a signal between the two steps still puts the mode back.
  saved.fullScreen = scope == Scope::fullScreen;
  saved.takenOver = 1;
  tcsetattr(saved.input, TCSADRAIN, &raw);
  if (saved.fullScreen) WriteAll(saved.output, EnterSequence, sizeof EnterSequence - 1);
}

// The signals are held back meanwhile: a handler that came between clearing the mark and
// putting the mode back would find nothing to restore, and the process would end in raw mode.
void TerminalState::Restore() {
  sigset_t fatal;
  sigset_t previous;
  sigemptyset(&fatal);
  for (const int signal : FatalSignals) sigaddset(&fatal, signal);
  pthread_sigmask(SIG_BLOCK, &fatal, &previous);
  PutBack();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace vrk::hosts
