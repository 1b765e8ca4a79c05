#include "hosts/terminal/terminal_host.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "hosts/dac_colour.h"
#include "hosts/terminal/border.h"
#include "hosts/terminal/cursor.h"
#include "hosts/terminal/terminal_query.h"
#include "hosts/terminal/text_overlay.h"
#include "machine/pc.h"

namespace vrk::hosts {
namespace {

using machine::Nanoseconds;
using machine::Vga;

constexpr int Input = STDIN_FILENO;
constexpr int Output = STDOUT_FILENO;
// Long enough for a terminal across a slow network link to answer.
constexpr std::chrono::milliseconds AnswerTimeout{1000};
constexpr Nanoseconds EscTimeout =
    std::chrono::duration_cast<std::chrono::nanoseconds>(KeyDecoder::EscTimeout).count();
constexpr char ClearScreen[] = "\x1b[0m\x1b[2J";
// Each kitty picture is a new image: the one shown before goes first, its data freed with it.
constexpr char DeleteKittyImages[] = "\x1b_Ga=d,d=A\x1b\\";

// The window changed size. Blocked except while waiting for input, so that it always wakes the
// wait instead of slipping in between the check and the wait.
volatile sig_atomic_t windowResized = 0;
void NoteResize(int) {
  windowResized = 1;
}
sigset_t waitMask;
struct sigaction previousResizeAction;

TerminalSize ReadSize() {
  winsize window{};
  if (ioctl(Output, TIOCGWINSZ, &window) != 0 && ioctl(Input, TIOCGWINSZ, &window) != 0) return {};
  TerminalSize size{window.ws_col, window.ws_row, 0, 0};
  if (window.ws_col > 0 && window.ws_row > 0) {
    size.cellWidth = window.ws_xpixel / window.ws_col;
    size.cellHeight = window.ws_ypixel / window.ws_row;
  }
  return size;
}

std::string TooSmallMessage(const TerminalSize& size) {
  const std::string message = "Terminal too small: make it at least " + std::to_string(MinColumns) +
                              " x " + std::to_string(MinRows);
  return MoveTo(1, 1) + message.substr(0, size.columns);
}

Rgb DacColour(const Vga& vga, uint8_t index) {
  Rgb colour;
  for (size_t c = 0; c < 3; ++c) {
    colour[c] = WidenDac(vga.Dac()[index * 3u + c]);
  }
  return colour;
}

std::array<Rgb, 256> DacColours(const Vga& vga) {
  std::array<Rgb, 256> colours;
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = DacColour(vga, static_cast<uint8_t>(i));
  return colours;
}

std::vector<uint8_t> ToRgba(std::span<const uint8_t> screen, const std::array<Rgb, 256>& colours) {
  std::array<std::array<uint8_t, 4>, 256> pixels;
  for (size_t i = 0; i < colours.size(); ++i) {
    pixels[i] = {colours[i][0], colours[i][1], colours[i][2], 0xFF};
  }
  std::vector<uint8_t> rgba(screen.size() * 4);
  for (size_t i = 0; i < screen.size(); ++i) std::memcpy(&rgba[i * 4], pixels[screen[i]].data(), 4);
  return rgba;
}

}  // namespace

Opened<TerminalHost> TerminalHost::Open(TerminalMode mode) {
  auto host = std::make_unique<TerminalHost>(OnlyThroughOpen{}, mode);
  if (!host->terminal.Error().empty()) return {.error = host->terminal.Error()};
  return {.object = std::move(host)};
}

TerminalHost::TerminalHost(OnlyThroughOpen, TerminalMode mode)
    : terminal(Input, Output), mode(mode) {
  struct sigaction action {};
  action.sa_handler = NoteResize;
  sigemptyset(&action.sa_mask);
  sigaction(SIGWINCH, &action, &previousResizeAction);
  sigset_t resize;
  sigemptyset(&resize);
  sigaddset(&resize, SIGWINCH);
  sigprocmask(SIG_BLOCK, &resize, &waitMask);
  sigdelset(&waitMask, SIGWINCH);
}

TerminalHost::~TerminalHost() {
  terminal.Restore();
  sigaction(SIGWINCH, &previousResizeAction, nullptr);
  sigset_t resize;
  sigemptyset(&resize);
  sigaddset(&resize, SIGWINCH);
  sigprocmask(SIG_UNBLOCK, &resize, nullptr);
}

Nanoseconds TerminalHost::Now() {
  return clock.Now();
}

void TerminalHost::WaitUntil(machine::Pc& pc, Nanoseconds deadline) {
  clock.StartWait(deadline);
  Serve(pc, deadline, false);
  clock.EndWait(deadline);
}

void TerminalHost::KeyboardIdle(machine::Pc& pc) {
  clock.CatchUp();
  Serve(pc, std::nullopt, true);
}

void TerminalHost::PoweredOn(machine::Pc& pc) {
  fontWatch.Watch(pc);
}

void TerminalHost::VideoModeChanged(machine::Pc&, machine::VideoMode videoMode) {
  graphics = videoMode == machine::VideoMode::graphics640x480;
  shownScreen.clear();
  shownRows.clear();
  shownBorder.reset();
  if (!graphics) {
    terminal.Restore();
    return;
  }
  terminal.TakeOver();
  if (mode == TerminalMode::automatic) {
    mode = ChooseMode(AskTerminal(Input, Output, AnswerTimeout), ReadEnvironment());
  }
  needsLayout = true;
}

void TerminalHost::Serve(machine::Pc& pc, std::optional<Nanoseconds> deadline, bool untilKey) {
  while (true) {
    const Nanoseconds now = Now();
    if (windowResized) {
      windowResized = 0;
      needsLayout = true;
    }
    const uint64_t frame = Vga::FrameAt(now);
    if (graphics && frame != lastFrame) {
      lastFrame = frame;
      // Behind time, the frame is left out: the next one shows the change.
      if (clock.Lag() == 0 && ScreenChanged(pc)) DrawFrame(pc);
    }
    if (TakeEscTimeout(pc, now) && untilKey) return;
    if (deadline && now >= *deadline) return;

    std::optional<Nanoseconds> wake = deadline;
    const auto wakeBy = [&wake](Nanoseconds time) { wake = std::min(wake.value_or(time), time); };
    if (graphics && ScreenChanged(pc)) wakeBy(Vga::FrameStart(frame + 1));
    if (decoder.Waiting()) wakeBy(lastInputAt + EscTimeout);
    if (!inputOpen) wakeBy(Vga::FrameStart(frame + 1));
    const bool readable = WaitForInput(wake ? std::optional(*wake - std::min(*wake, now)) : wake);
    if (readable && TakeInput(pc) && untilKey) return;
  }
}

bool TerminalHost::WaitForInput(std::optional<Nanoseconds> timeout) {
  timespec wait{};
  if (timeout) {
    wait.tv_sec = static_cast<time_t>(*timeout / 1'000'000'000);
    wait.tv_nsec = static_cast<long>(*timeout % 1'000'000'000);
  }
  pollfd in{Input, POLLIN, 0};
  const int ready = ppoll(&in, inputOpen ? 1 : 0, timeout ? &wait : nullptr, &waitMask);
  return ready > 0;
}

bool TerminalHost::TakeInput(machine::Pc& pc) {
  std::array<uint8_t, 4096> buffer;
  const ssize_t got = read(Input, buffer.data(), buffer.size());
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  std::vector<KeyBytes> keys;
  if (got <= 0) {
    // The terminal is gone: nobody is left to read the screen.
    inputOpen = false;
    keys.push_back(EscKey);
  } else {
    keys = decoder.Feed(std::span(buffer.data(), static_cast<size_t>(got)));
    lastInputAt = Now();
  }
  for (const KeyBytes& key : keys) Type(pc.keyboard(), key);
  return !keys.empty();
}

bool TerminalHost::TakeEscTimeout(machine::Pc& pc, Nanoseconds now) {
  if (!decoder.Waiting() || now < lastInputAt + EscTimeout) return false;
  const std::vector<KeyBytes> keys = decoder.Timeout();
  for (const KeyBytes& key : keys) Type(pc.keyboard(), key);
  return !keys.empty();
}

bool TerminalHost::ScreenChanged(const machine::Pc& pc) const {
  const Vga& vga = pc.vga();
  return needsLayout ||
         !std::equal(shownScreen.begin(), shownScreen.end(), vga.Screen().begin(),
                     vga.Screen().end()) ||
         !std::equal(shownDac.begin(), shownDac.end(), vga.Dac().begin(), vga.Dac().end()) ||
         shownBorder != DacColour(vga, vga.Border());
}

void TerminalHost::DrawFrame(const machine::Pc& pc) {
  const Vga& vga = pc.vga();
  if (needsLayout) Relayout();
  shownScreen.assign(vga.Screen().begin(), vga.Screen().end());
  shownDac.assign(vga.Dac().begin(), vga.Dac().end());
  const Rgb border = DacColour(vga, vga.Border());
  const bool borderChanged = shownBorder != border;
  shownBorder = border;
  if (!layout) return;

  std::vector<std::string> rows = mode == TerminalMode::truecolor || mode == TerminalMode::colors256
                                      ? DrawSymbols(vga)
                                      : renderer->Render(ToRgba(vga.Screen(), DacColours(vga)));
  std::string out = mode == TerminalMode::kitty ? DeleteKittyImages : "";
  if (borderChanged) out += PaintBorder(*layout, size, border, mode != TerminalMode::colors256);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i < shownRows.size() && rows[i] == shownRows[i]) continue;
    out += MoveTo(layout->top + static_cast<uint32_t>(i), layout->left) + rows[i];
  }
  Write(out);
  shownRows = std::move(rows);
}

// The picture with the screen's text written over it in real characters, found anew only where
// the screen changed.
std::vector<std::string> TerminalHost::DrawSymbols(const Vga& vga) {
  if (!recogniser && fontWatch.Font()) recogniser.emplace(*fontWatch.Font());
  const std::vector<TextRun> none;
  const std::vector<TextRun>& runs = recogniser ? recogniser->Recognise(vga.Screen()) : none;
  const TextPicture picture = PlaceText(vga.Screen(), runs, *layout);
  const std::array<Rgb, 256> colours = DacColours(vga);
  std::vector<uint8_t> rgba = ToRgba(picture.screen, colours);
  if (layout->textRows) rgba = StretchBands(rgba, picture.bands);
  std::vector<std::string> rows = renderer->Render(rgba);
  const std::vector<std::string> text =
      WriteText(picture.text, *layout, colours, mode == TerminalMode::truecolor);
  for (size_t i = 0; i < rows.size() && i < text.size(); ++i) rows[i] += text[i];
  return rows;
}

void TerminalHost::Relayout() {
  needsLayout = false;
  size = ReadSize();
  layout = FitPicture(mode, size);
  renderer = layout ? std::make_unique<ChafaRenderer>(mode, *layout) : nullptr;
  shownRows.clear();
  shownBorder.reset();
  std::string out = ClearScreen;
  if (mode == TerminalMode::kitty) out += DeleteKittyImages;
  if (!layout) out += TooSmallMessage(size);
  Write(out);
}

void TerminalHost::Write(const std::string& text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t written = write(Output, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      pollfd out{Output, POLLOUT, 0};
      poll(&out, 1, -1);
      continue;
    }
    if (written <= 0) return;  // the terminal is gone; the input side notices
    data += written;
    left -= static_cast<size_t>(written);
  }
}

}  // namespace vrk::hosts
