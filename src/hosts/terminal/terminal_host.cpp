#include "hosts/terminal/terminal_host.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "hosts/frames/dac_colour.h"
#include "hosts/terminal/ansi_colour.h"
#include "hosts/terminal/border.h"
#include "hosts/terminal/colour_indexer.h"
#include "hosts/terminal/cursor.h"
#include "hosts/terminal/kitty_image.h"
#include "hosts/terminal/new_lines.h"
#include "hosts/terminal/palette_colours.h"
#include "hosts/terminal/same_colours.h"
#include "hosts/terminal/sixel_image.h"
#include "hosts/terminal/terminal_output.h"
#include "hosts/terminal/terminal_query.h"
#include "hosts/terminal/text_overlay.h"
#include "hosts/terminal/text_writer.h"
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

}  // namespace

Result<std::unique_ptr<TerminalHost>> TerminalHost::Open(TerminalMode mode) {
  auto host = std::make_unique<TerminalHost>(OnlyThroughOpen{}, mode);
  if (const Status& ready = host->terminal.Ready(); !ready.ok()) return ready.Failure();
  return host;
}

TerminalHost::TerminalHost(OnlyThroughOpen, TerminalMode mode)
    : terminal(Input, Output),
      mode(mode == TerminalMode::automatic && TakesOnlyLines(std::getenv("TERM"))
               ? TerminalMode::text
               : mode) {}

TerminalHost::~TerminalHost() {
  GiveBack();
  if (!fallbackNote.empty()) std::fprintf(stderr, "%s\n", fallbackNote.c_str());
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
  if (graphics && mode == TerminalMode::text) WriteNewLines(pc);
  Serve(pc, std::nullopt, true);
}

void TerminalHost::PoweredOn(machine::Pc& pc) {
  reader.Watch(pc);
}

void TerminalHost::VideoModeChanged(machine::Pc&, machine::VideoMode videoMode) {
  graphics = videoMode == machine::VideoMode::graphics640x480;
  frames.Forget();
  shownRows.clear();
  pictureShown = false;
  if (!graphics) {
    GiveBack();
    return;
  }
  terminal.TakeOver(mode == TerminalMode::text ? TerminalState::Scope::inputOnly
                                               : TerminalState::Scope::fullScreen);
  if (mode != TerminalMode::text && !answers) {
    answers = AskTerminal(Input, Output, AnswerTimeout);
    pace = LinkPace(answers->answered);
    if (mode == TerminalMode::automatic) mode = ChooseMode(*answers, ReadEnvironment());
    if (Lacks(*answers, mode)) {
      const TerminalMode fallback = SymbolsMode(ReadEnvironment());
      fallbackNote = "the terminal does not show " + std::string(TerminalModeName(mode)) +
                     " pictures: drawn in " + TerminalModeName(fallback) + " symbols instead";
      mode = fallback;
    }
  }
  needsLayout = true;
}

void TerminalHost::Serve(machine::Pc& pc, std::optional<Nanoseconds> deadline, bool untilKey) {
  // Keys typed while the terminal was asked about itself come first.
  if (answers && !answers->typed.empty() && FeedInput(pc, std::exchange(answers->typed, {})) &&
      untilKey) {
    return;
  }
  while (true) {
    const Nanoseconds now = Now();
    if (resized.Take()) needsLayout = true;
    if (terminal.TakeResumed()) needsLayout = true;  // the screen is drawn whole again
    const uint64_t frame = Vga::FrameAt(now);
    if (DrawsPicture() && frame != lastFrame) {
      lastFrame = frame;
      // Behind time, or while the last frame is on its way, the frame is left out: the next one
      // shows the change.
      if (clock.Lag() == 0 && ScreenChanged(pc) && pace.Ready(LinkPace::Clock::now())) {
        DrawFrame(pc);
      }
    }
    if (TakeEscTimeout(pc, now) && untilKey) return;
    if (deadline && now >= *deadline) return;

    std::optional<Nanoseconds> wake = deadline;
    const auto wakeBy = [&wake](Nanoseconds time) { wake = std::min(wake.value_or(time), time); };
    if (DrawsPicture() && ScreenChanged(pc)) wakeBy(Vga::FrameStart(frame + 1));
    if (decoder.Waiting()) wakeBy(lastInputAt + EscTimeout);
    if (!inputOpen) wakeBy(Vga::FrameStart(frame + 1));
    const bool readable = WaitForInput(wake ? std::optional(*wake - std::min(*wake, now)) : wake);
    if (readable && TakeInput(pc) && untilKey) return;
  }
}

void TerminalHost::GiveBack() {
  const auto deadline = LinkPace::Clock::now() + AnswerTimeout;
  while (inputOpen && pace.Waiting() && LinkPace::Clock::now() < deadline) {
    pollfd in{Input, POLLIN, 0};
    if (poll(&in, 1, static_cast<int>(AnswerTimeout.count())) <= 0) break;
    std::array<char, 256> buffer;
    const ssize_t got = read(Input, buffer.data(), buffer.size());
    if (got <= 0) break;
    std::string input(buffer.data(), static_cast<size_t>(got));
    pace.TakeAnswers(input, LinkPace::Clock::now());
  }
  terminal.Restore();
}

bool TerminalHost::WaitForInput(std::optional<Nanoseconds> timeout) {
  timespec wait{};
  if (timeout) {
    wait.tv_sec = static_cast<time_t>(*timeout / 1'000'000'000);
    wait.tv_nsec = static_cast<long>(*timeout % 1'000'000'000);
  }
  std::array<pollfd, 2> wake = {{{terminal.ResumedDescriptor(), POLLIN, 0}, {Input, POLLIN, 0}}};
  const nfds_t count = inputOpen ? 2 : 1;
  if (ppoll(wake.data(), count, timeout ? &wait : nullptr, resized.WaitMask()) <= 0) return false;
  return wake[1].revents != 0;
}

bool TerminalHost::TakeInput(machine::Pc& pc) {
  std::array<uint8_t, 4096> buffer;
  const ssize_t got = read(Input, buffer.data(), buffer.size());
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (got <= 0) {
    // The terminal is gone: nobody is left to read the screen.
    inputOpen = false;
    Type(pc.keyboard(), EscKeystroke);
    return true;
  }
  std::string input(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(got));
  pace.TakeAnswers(input, LinkPace::Clock::now());
  return FeedInput(pc, input);
}

bool TerminalHost::FeedInput(machine::Pc& pc, std::string_view input) {
  if (input.empty()) return false;
  const std::vector<KeyBytes> keys =
      decoder.Feed(std::span(reinterpret_cast<const uint8_t*>(input.data()), input.size()));
  lastInputAt = Now();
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
  return needsLayout || frames.Changes(pc.vga()).has_value();
}

void TerminalHost::DrawFrame(const machine::Pc& pc) {
  const Vga& vga = pc.vga();
  if (needsLayout) Relayout();
  const std::optional<ScreenRows> changed = frames.Changes(vga);
  const bool borderChanged = frames.BorderChanged(vga);
  if (!layout || !changed) {
    frames.Shown(vga);
    return;
  }
  // A frame that changes only colours, as a fade's steps, may be left out when the link is slow
  // for it: what it would have changed is drawn from the frames after it.
  const bool onlyColours = frames.OnlyColoursChanged(vga);
  const std::vector<std::string> rowsBefore = shownRows;
  const TerminalPalette paletteBefore = terminalPalette;
  const bool pictureBefore = pictureShown;
  const std::optional<ScreenRows> patchedBefore = patched;
  const std::string out = Draw(vga, *changed, borderChanged, onlyColours);
  if (onlyColours && !pace.Fits(out.size())) {
    shownRows = rowsBefore;
    terminalPalette = paletteBefore;
    pictureShown = pictureBefore;
    patched = patchedBefore;
    return;
  }
  frames.Shown(vga);
  if (OwnPalette()) terminal.PaletteChanged();
  WriteAll(Output, out + std::string(pace.Sent(out.size(), LinkPace::Clock::now())));
}

std::string TerminalHost::Draw(const Vga& vga, ScreenRows changed, bool borderChanged,
                               bool onlyColours) {
  const Palette palette = DacPalette(vga.Dac());
  std::string out;
  if (OwnPalette()) {
    out += terminalPalette.Set(vga.Screen(), vga.Border(), palette);
    if (onlyColours) return out;
  }
  if (borderChanged && OwnImage()) {
    // The whole screen in the border's colour, the cells under the picture too: those at its
    // right and bottom edges are only partly covered by it. That takes the picture away.
    out += ColourEscape(ColourLayer::background, palette[vga.Border()], true) + "\x1b[2J" +
           ResetColours;
    pictureShown = false;
  } else if (borderChanged) {
    const std::string border = PaintBorder(*layout, size, palette[vga.Border()],
                                           mode != TerminalMode::colors256 || OwnPalette());
    out += OwnPalette() ? terminalPalette.Indexer().Index(border) : border;
  }
  if (mode == TerminalMode::kitty) {
    out += DrawKitty(MergeSameColours(vga.Screen(), palette), palette, changed);
  } else if (mode == TerminalMode::sixel) {
    out += DrawSixel(MergeSameColours(vga.Screen(), palette), palette, changed);
  } else {
    out += DrawCells(vga.Screen(), palette);
  }
  return out;
}

// The whole image is placed once; after that the rows changed since are sent as a patch over it,
// until they are most of the picture. Smaller than the screen, the picture is scaled by the
// terminal and sent whole.
std::string TerminalHost::DrawKitty(std::span<const uint8_t> screen, const Palette& palette,
                                    ScreenRows changed) {
  const bool scaled = layout->pixelWidth < ScreenWidth;
  if (pictureShown && !scaled) {
    patched = patched ? ScreenRows{std::min(patched->first, changed.first),
                                   std::max(patched->end, changed.end)}
                      : changed;
    if (patched->end - patched->first <= ScreenHeight / 2) {
      return MoveTo(layout->top + patched->first / layout->cellHeight, layout->left) +
             KittyImage::Patch(screen, palette, *patched, patched->first % layout->cellHeight);
    }
  }
  pictureShown = true;
  patched.reset();
  const uint32_t columns = scaled ? std::max(1u, layout->pixelWidth / layout->cellWidth) : 0;
  return MoveTo(layout->top, layout->left) + KittyImage::Place(screen, palette, columns);
}

// A band of whole cells' rows around the rows that changed, over the picture shown.
std::string TerminalHost::DrawSixel(std::span<const uint8_t> screen, const Palette& palette,
                                    ScreenRows changed) {
  const uint32_t width = layout->pixelWidth;
  const uint32_t height = layout->pixelHeight;
  std::vector<uint8_t> shrunk;
  if (width != ScreenWidth || height != ScreenHeight) {
    shrunk = ShrinkIndices(screen, width, height);
    screen = shrunk;
    changed = {changed.first * height / ScreenHeight,
               (changed.end * height + ScreenHeight - 1) / ScreenHeight};
  }
  if (!pictureShown) changed = {0, height};
  pictureShown = true;
  const ScreenRows band = SixelBand(changed, layout->cellHeight, height);
  return MoveTo(layout->top + band.first / layout->cellHeight, layout->left) +
         SixelImage({screen, width}, palette, band);
}

// Character cells, or chafa's image: only the rows that differ from those shown.
std::string TerminalHost::DrawCells(std::span<const uint8_t> screen, const Palette& palette) {
  std::vector<std::string> rows = mode == TerminalMode::truecolor || mode == TerminalMode::colors256
                                      ? DrawSymbols(screen, palette)
                                      : renderer->Render(ToRgba(screen, palette));
  if (mode == TerminalMode::colors256) {
    // Drawn in direct colours, then given the screen's own indices in its palette, or else the
    // 256 colours that look nearest.
    ColourIndexer indexer =
        OwnPalette() ? terminalPalette.Indexer() : ColourIndexer(NearestXterm256);
    for (std::string& row : rows) row = indexer.Index(row);
  }
  std::string out;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i < shownRows.size() && rows[i] == shownRows[i]) continue;
    out += MoveTo(layout->top + static_cast<uint32_t>(i), layout->left) + rows[i];
  }
  shownRows = std::move(rows);
  return out;
}

// The picture with the screen's text written over it in real characters, found anew only where
// the screen changed.
std::vector<std::string> TerminalHost::DrawSymbols(std::span<const uint8_t> screen,
                                                   const Palette& colours) {
  const std::vector<TextRun>& runs = reader.Runs(screen);
  const TextPicture picture = PlaceText(screen, runs, *layout);
  std::vector<uint8_t> rgba = ToRgba(picture.screen, colours);
  if (layout->textRows) rgba = StretchBands(rgba, picture.bands);
  std::vector<std::string> rows = renderer->Render(rgba);
  const std::vector<std::string> text =
      WriteText(picture.text, *layout, colours, mode == TerminalMode::truecolor || OwnPalette());
  for (size_t i = 0; i < rows.size() && i < text.size(); ++i) rows[i] += text[i];
  return rows;
}

void TerminalHost::Relayout() {
  needsLayout = false;
  size = ReadSize();
  layout = LayOutPicture(mode, size);
  renderer = layout && !OwnImage() ? std::make_unique<ChafaRenderer>(mode, *layout) : nullptr;
  terminalPalette.Forget();  // after a stop, the terminal was given its own back
  shownRows.clear();
  pictureShown = false;
  frames.Forget();  // the screen is cleared, its border too
  std::string out = ClearScreen;
  if (mode == TerminalMode::kitty) out += KittyImage::Delete();
  if (!layout) out += TooSmallMessage(size);
  WriteAll(Output, out);
}

// The text the program waits with, as far as a reader has not heard it yet.
void TerminalHost::WriteNewLines(const machine::Pc& pc) {
  reader.Read(pc.vga().Screen());
  WriteAll(Output, NewLines(reader.Previous(), reader.Current()));
}

}  // namespace vrk::hosts
