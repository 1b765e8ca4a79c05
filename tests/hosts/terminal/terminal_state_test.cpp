#include "hosts/terminal/terminal_state.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace vrk::hosts {
namespace {

// A pseudo-terminal: the viewer's side (a terminal like the user's) and the emulator's side.
struct PseudoTerminal {
  PseudoTerminal() {
    EXPECT_EQ(openpty(&emulator, &viewer, nullptr, nullptr, nullptr), 0);
    fcntl(emulator, F_SETFL, O_NONBLOCK);
  }
  ~PseudoTerminal() {
    close(viewer);
    close(emulator);
  }
  termios Mode() const {
    termios mode{};
    tcgetattr(viewer, &mode);
    return mode;
  }
  std::string Received() const {
    std::string text;
    std::array<char, 256> buffer;
    for (ssize_t got; (got = read(emulator, buffer.data(), buffer.size())) > 0;) {
      text.append(buffer.data(), static_cast<size_t>(got));
    }
    return text;
  }

  int emulator = -1;
  int viewer = -1;
};

bool SameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Keys as bytes, one at a time and unechoed, Ctrl-C and Ctrl-\ among them; the suspend key still
// stops the process.
void ExpectRaw(const termios& mode) {
  EXPECT_EQ(mode.c_lflag & (ECHO | ICANON), 0u);
  EXPECT_EQ(mode.c_cc[VINTR], _POSIX_VDISABLE);
  EXPECT_EQ(mode.c_cc[VQUIT], _POSIX_VDISABLE);
  EXPECT_NE(mode.c_lflag & ISIG, 0u);
  EXPECT_NE(mode.c_cc[VSUSP], _POSIX_VDISABLE);
}

TEST(TerminalState, TakesOverAndPutsEverythingBack) {
  PseudoTerminal terminal;
  const termios before = terminal.Mode();
  {
    TerminalState state(terminal.viewer, terminal.viewer);
    ASSERT_TRUE(state.Ready().ok());
    state.TakeOver();
    ExpectRaw(terminal.Mode());
    const std::string entered = terminal.Received();
    EXPECT_NE(entered.find("\x1b[?1049h"), std::string::npos);  // the alternate screen
    EXPECT_NE(entered.find("\x1b[?25l"), std::string::npos);    // no cursor
    state.Restore();
    EXPECT_TRUE(SameMode(terminal.Mode(), before));
    const std::string left = terminal.Received();
    EXPECT_NE(left.find("\x1b[?1049l"), std::string::npos);
    EXPECT_NE(left.find("\x1b[?25h"), std::string::npos);
    state.TakeOver();  // and once more, left to the destructor
    terminal.Received();
  }
  EXPECT_TRUE(SameMode(terminal.Mode(), before));
  EXPECT_NE(terminal.Received().find("\x1b[?1049l"), std::string::npos);
}

// A palette set by the viewer is reset to the terminal's own on the way out, once, and only then.
TEST(TerminalState, ResetsAPaletteItChangedOnEveryWayOut) {
  constexpr std::string_view Reset = "\x1b]104\x1b\\";
  PseudoTerminal terminal;
  {
    TerminalState state(terminal.viewer, terminal.viewer);
    state.TakeOver();
    state.Restore();
    EXPECT_EQ(terminal.Received().find(Reset), std::string::npos);
    state.TakeOver();
    state.PaletteChanged();
    state.Restore();
    state.Restore();
    const std::string left = terminal.Received();
    EXPECT_NE(left.find(Reset), std::string::npos);
    EXPECT_EQ(left.find(Reset), left.rfind(Reset));
  }
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    TerminalState state(terminal.viewer, terminal.viewer);
    state.TakeOver();
    state.PaletteChanged();
    raise(SIGTERM);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_NE(terminal.Received().find(Reset), std::string::npos) << "not reset on SIGTERM";
}

TEST(TerminalState, TakesOnlyTheInputWithoutWritingAByte) {
  PseudoTerminal terminal;
  const termios before = terminal.Mode();
  {
    TerminalState state(terminal.viewer, terminal.viewer);
    state.TakeOver(TerminalState::Scope::inputOnly);
    ExpectRaw(terminal.Mode());
    state.Restore();
    EXPECT_TRUE(SameMode(terminal.Mode(), before));
    state.TakeOver(TerminalState::Scope::inputOnly);  // and once more, left to the destructor
  }
  EXPECT_TRUE(SameMode(terminal.Mode(), before));
  EXPECT_EQ(terminal.Received(), "");
}

// Ctrl-Z in a process of its own: stopped, the terminal is as it was; continued, it is taken again
// and the process learns that the screen must be drawn whole.
TEST(TerminalState, GivesTheTerminalBackWhileStoppedAndTakesItAgain) {
  PseudoTerminal terminal;
  const termios before = terminal.Mode();
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    setpgid(0, 0);  // a group of its own, with its parent outside: a stop signal stops it
    bool resumed = false;
    {
      TerminalState state(terminal.viewer, terminal.viewer);
      state.TakeOver();
      state.PaletteChanged();
      raise(SIGTSTP);
      resumed = state.TakeResumed();
      raise(SIGSTOP);  // for the test to look at the terminal taken again
    }
    _exit(resumed ? 0 : 1);
  }
  const auto waitFor = [child] {
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, WUNTRACED), child);
    return status;
  };

  int status = waitFor();
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
  EXPECT_TRUE(SameMode(terminal.Mode(), before));
  const std::string stopped = terminal.Received();
  EXPECT_GT(stopped.rfind("\x1b[?1049l"), stopped.rfind("\x1b[?1049h"));
  EXPECT_GT(stopped.rfind("\x1b[?25h"), stopped.rfind("\x1b[?25l"));
  EXPECT_NE(stopped.find("\x1b]104\x1b\\"), std::string::npos) << "the palette was not reset";

  kill(child, SIGCONT);
  status = waitFor();
  ASSERT_TRUE(WIFSTOPPED(status));
  ExpectRaw(terminal.Mode());
  const std::string continued = terminal.Received();
  EXPECT_NE(continued.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(continued.find("\x1b[?25l"), std::string::npos);

  kill(child, SIGCONT);
  status = waitFor();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the resume was not told";
  EXPECT_TRUE(SameMode(terminal.Mode(), before));
}

TEST(TerminalState, RefusesWhatIsNotATerminal) {
  std::array<int, 2> pipeEnds{};
  ASSERT_EQ(pipe(pipeEnds.data()), 0);
  {
    const TerminalState state(pipeEnds[0], pipeEnds[1]);
    EXPECT_NE(state.Ready().error().find("needs a terminal"), std::string::npos);
  }
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

}  // namespace
}  // namespace vrk::hosts
