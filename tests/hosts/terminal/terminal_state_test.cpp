#include "hosts/terminal/terminal_state.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>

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

TEST(TerminalState, TakesOverAndPutsEverythingBack) {
  PseudoTerminal terminal;
  const termios before = terminal.Mode();
  {
    TerminalState state(terminal.viewer, terminal.viewer);
    ASSERT_TRUE(state.Ready().ok());
    state.TakeOver();
    const termios raw = terminal.Mode();
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG), 0u);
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

TEST(TerminalState, TakesOnlyTheInputWithoutWritingAByte) {
  PseudoTerminal terminal;
  const termios before = terminal.Mode();
  {
    TerminalState state(terminal.viewer, terminal.viewer);
    state.TakeOver(TerminalState::Scope::inputOnly);
    EXPECT_EQ(terminal.Mode().c_lflag & (ECHO | ICANON | ISIG), 0u);
    state.Restore();
    EXPECT_TRUE(SameMode(terminal.Mode(), before));
    state.TakeOver(TerminalState::Scope::inputOnly);  // and once more, left to the destructor
  }
  EXPECT_TRUE(SameMode(terminal.Mode(), before));
  EXPECT_EQ(terminal.Received(), "");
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
