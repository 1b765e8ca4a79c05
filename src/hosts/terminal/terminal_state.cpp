#include "hosts/terminal/terminal_state.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>

#include "hosts/terminal/terminal_output.h"

namespace vrk::hosts {
namespace {

constexpr std::string_view EnterSequence = "\x1b[?1049h\x1b[?25l\x1b[2J";
// CAN and ST first: a signal may come in the middle of a picture, and the terminal must not
// take what follows for more of it.
constexpr std::string_view LeaveSequence = "\x18\x1b\\\x1b[0m\x1b[2J\x1b[?25h\x1b[?1049l";
constexpr std::string_view ResetPalette = "\x1b]104\x1b\\";
// A terminal that takes nothing in this time (stopped, or its reader gone) is given up on, so
// that the way out never hangs on it.
constexpr std::chrono::milliseconds WriteTimeout{300};
// A stop is no hurry: the terminal is given this long to take the leave sequence.
constexpr std::chrono::milliseconds StopWriteTimeout{3000};

constexpr std::array<int, 10> FatalSignals = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
                                              SIGSEGV, SIGBUS,  SIGFPE, SIGILL,  SIGABRT};
// Job control: Ctrl-Z, and reading or setting the terminal from the background.
constexpr std::array<int, 3> StopSignals = {SIGTSTP, SIGTTIN, SIGTTOU};

// Shared with the signal handlers, which may only use what is safe there: write, poll,
// clock_gettime, tcsetattr, sigaction, sigprocmask, raise, pthread_self and pthread_kill.
struct Saved {
  // The thread that draws: a stop is handled there, so that no frame goes on being written
  // after the terminal was put back (a signal for the process may go to any of its threads).
  pthread_t drawing{};
  int input = -1;
  int output = -1;
  termios mode{};
  volatile sig_atomic_t takenOver = 0;
  volatile sig_atomic_t fullScreen = 0;
  volatile sig_atomic_t paletteChanged = 0;
  // A byte is written to the second end each time the terminal is taken back after a stop.
  std::array<int, 2> resumed = {-1, -1};
  std::array<struct sigaction, FatalSignals.size()> previousFatal{};
  std::array<struct sigaction, StopSignals.size()> previousStop{};
};
Saved saved;

sigset_t HandledSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : FatalSignals) sigaddset(&signals, signal);
  for (const int signal : StopSignals) sigaddset(&signals, signal);
  return signals;
}

// No echo, no line editing, Ctrl-C and Ctrl-\ as bytes; the suspend key (Ctrl-Z) still stops
// the process, without throwing away what was typed before it.
termios RawMode(const termios& mode) {
  termios raw = mode;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw.c_lflag |= NOFLSH;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | ISTRIP | BRKINT);
  raw.c_cc[VINTR] = _POSIX_VDISABLE;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// Sets the raw mode as the kernel lets a process do it: from the background, SIGTTOU comes
// first, and the process stops until it is in the foreground again (unless the signal is
// ignored). False when the terminal refuses.
bool SetRawMode() {
  const termios raw = RawMode(saved.mode);
  sigset_t ttou;
  sigset_t previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_UNBLOCK, &ttou, &previous);
  int result = 0;
  do {
    result = tcsetattr(saved.input, TCSANOW, &raw);
  } while (result != 0 && errno == EINTR);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return result == 0;
}

void TakeBack() {
  if (saved.takenOver || !SetRawMode()) return;
  saved.takenOver = 1;
  if (saved.fullScreen) WriteWithin(saved.output, EnterSequence, WriteTimeout);
}

// Never waits long for the terminal: TCSANOW, and the leave sequence within `timeout`.
void PutBack(std::chrono::milliseconds timeout = WriteTimeout) {
  if (!saved.takenOver) return;
  saved.takenOver = 0;
  if (saved.fullScreen) WriteWithin(saved.output, LeaveSequence, timeout);
  if (saved.paletteChanged) WriteWithin(saved.output, ResetPalette, timeout);
  saved.paletteChanged = 0;
  tcsetattr(saved.input, TCSANOW, &saved.mode);
}

// The process ends by this signal as it would have without us (SA_RESETHAND put the default
// action back; the raised signal arrives when the handler returns), with the terminal restored.
void RestoreAndDie(int signal) {
  const int savedErrno = errno;
  PutBack();
  raise(signal);
  errno = savedErrno;
}

void Suspend(int signal);

struct sigaction SuspendAction() {
  struct sigaction action {};
  action.sa_handler = Suspend;
  action.sa_flags = SA_RESTART;
  action.sa_mask = HandledSignals();
  return action;
}

// Stops the process by `signal` as its default action would, and returns once it is continued.
void StopBy(int signal) {
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigaction(signal, &stop, nullptr);
  raise(signal);
  sigset_t only;
  sigset_t previous;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, &previous);  // the raised signal stops the process here
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  const struct sigaction action = SuspendAction();
  sigaction(signal, &action, nullptr);
}

// The terminal goes back to the shell while the process is stopped, and is taken again when it
// is continued; the host learns of that through the resume pipe, to draw the screen whole.
void Suspend(int signal) {
  const int savedErrno = errno;
  if (!pthread_equal(pthread_self(), saved.drawing)) {
    pthread_kill(saved.drawing, signal);
    errno = savedErrno;
    return;
  }
  const bool wasTakenOver = saved.takenOver;
  PutBack(StopWriteTimeout);
  StopBy(signal);
  if (wasTakenOver) {
    TakeBack();
    const char note = 1;
    [[maybe_unused]] const ssize_t written = write(saved.resumed[1], &note, 1);
  }
  errno = savedErrno;
}

// Installs `action` for each of `signals` that is not ignored (as under nohup), keeping the
// previous actions.
template <size_t N>
void Install(const std::array<int, N>& signals, const struct sigaction& action,
             std::array<struct sigaction, N>& previous) {
  for (size_t i = 0; i < N; ++i) {
    sigaction(signals[i], nullptr, &previous[i]);
    if (previous[i].sa_handler != SIG_IGN) sigaction(signals[i], &action, nullptr);
  }
}

template <size_t N>
void Reinstate(const std::array<int, N>& signals, const std::array<struct sigaction, N>& previous) {
  for (size_t i = 0; i < N; ++i) sigaction(signals[i], &previous[i], nullptr);
}

// Holds back the handled signals for its lifetime: a handler that came between two steps of
// taking over or putting back would find the state half changed.
class HeldSignals {
 public:
  HeldSignals() {
    const sigset_t handled = HandledSignals();
    pthread_sigmask(SIG_BLOCK, &handled, &previous);
  }
  ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t previous{};
};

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
  if (pipe2(saved.resumed.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
    ready = Error{std::string("cannot make a pipe: ") + std::strerror(errno)};
    return;
  }
  saved.drawing = pthread_self();
  saved.input = input;
  saved.output = output;
  struct sigaction fatal {};
  fatal.sa_handler = RestoreAndDie;
  fatal.sa_flags = SA_RESETHAND;
  // A second signal waits until the first has put the terminal back.
  fatal.sa_mask = HandledSignals();
  Install(FatalSignals, fatal, saved.previousFatal);
  Install(StopSignals, SuspendAction(), saved.previousStop);
}

TerminalState::~TerminalState() {
  if (!ready.ok()) return;
  Restore();
  Reinstate(FatalSignals, saved.previousFatal);
  Reinstate(StopSignals, saved.previousStop);
  close(saved.resumed[0]);
  close(saved.resumed[1]);
  saved.resumed = {-1, -1};
}

void TerminalState::TakeOver(Scope scope) {
  const HeldSignals held;
  if (saved.takenOver) return;
  saved.fullScreen = scope == Scope::fullScreen;
  TakeBack();
}

void TerminalState::Restore() {
  const HeldSignals held;
  PutBack();
}

void TerminalState::PaletteChanged() {
  saved.paletteChanged = 1;
}

int TerminalState::ResumedDescriptor() const {
  return saved.resumed[0];
}

bool TerminalState::TakeResumed() {
  bool resumed = false;
  std::array<char, 16> notes;
  while (read(saved.resumed[0], notes.data(), notes.size()) > 0) resumed = true;
  return resumed;
}

}  // namespace vrk::hosts
