#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "hosts/frames/dac_colour.h"
#include "hosts/frames/emulated_clock.h"
#include "hosts/frames/frame_tracker.h"
#include "hosts/screen_text/screen_reader.h"
#include "hosts/terminal/border.h"
#include "hosts/terminal/chafa_renderer.h"
#include "hosts/terminal/key_decoder.h"
#include "hosts/terminal/link_pace.h"
#include "hosts/terminal/palette_colours.h"
#include "hosts/terminal/picture_layout.h"
#include "hosts/terminal/resize_signal.h"
#include "hosts/terminal/terminal_mode.h"
#include "hosts/terminal/terminal_query.h"
#include "hosts/terminal/terminal_state.h"
#include "machine/host.h"

namespace vrk::hosts {

// Shows the emulated display in the terminal on standard input and output, in real time: keys
// typed there go to the emulated keyboard, and at each emulated retrace where the screen or the
// palette changed, the frame is drawn with libchafa. In the text mode nothing is drawn: whenever
// the program waits for a key, the screen's text that is new is written as plain lines. While the
// display is in text mode the terminal is the user's own, so that messages printed then land on
// the normal screen.
class TerminalHost : public machine::Host {
  struct OnlyThroughOpen {
    explicit OnlyThroughOpen() = default;
  };

 public:
  // No host, and the reason, when standard input is not a terminal.
  static Result<std::unique_ptr<TerminalHost>> Open(TerminalMode mode);
  TerminalHost(OnlyThroughOpen, TerminalMode mode);
  ~TerminalHost() override;

  void PoweredOn(machine::Pc& pc) override;
  machine::Nanoseconds Now() override;
  void WaitUntil(machine::Pc& pc, machine::Nanoseconds deadline) override;
  void KeyboardIdle(machine::Pc& pc) override;
  void VideoModeChanged(machine::Pc& pc, machine::VideoMode mode) override;

 private:
  // Reads keys and draws frames until `deadline`, or until a key has gone to the keyboard.
  void Serve(machine::Pc& pc, std::optional<machine::Nanoseconds> deadline, bool untilKey);
  // Sleeps until the terminal sends something, is taken back after a stop, or `timeout` passes
  // (none: until something comes); true when there is input to take.
  bool WaitForInput(std::optional<machine::Nanoseconds> timeout);
  // Decodes what the terminal sent; true when a key went to the keyboard.
  bool TakeInput(machine::Pc& pc);
  // Hands what the terminal sent to the key decoder and the keys it makes to the keyboard.
  bool FeedInput(machine::Pc& pc, std::string_view input);
  bool TakeEscTimeout(machine::Pc& pc, machine::Nanoseconds now);
  // Puts the terminal back, once it has answered the last query: the answer must not reach the
  // shell. Keys typed meanwhile are dropped, as the program has ended or left the screen.
  void GiveBack();

  bool DrawsPicture() const { return graphics && mode != TerminalMode::text; }
  // Whether the picture is an image of our own making (else libchafa's cells or image).
  bool OwnImage() const { return mode == TerminalMode::kitty || mode == TerminalMode::sixel; }
  // Whether the terminal's palette is set to the screen's and cells use the screen's indices.
  bool OwnPalette() const { return mode == TerminalMode::colors256 && answers && answers->palette; }
  bool ScreenChanged(const machine::Pc& pc) const;
  void DrawFrame(const machine::Pc& pc);
  // What the terminal is sent for a frame of `vga`.
  std::string Draw(const machine::Vga& vga, ScreenRows changed, bool borderChanged,
                   bool onlyColours);
  std::string DrawKitty(std::span<const uint8_t> screen, const Palette& palette,
                        ScreenRows changed);
  std::string DrawSixel(std::span<const uint8_t> screen, const Palette& palette,
                        ScreenRows changed);
  std::string DrawCells(std::span<const uint8_t> screen, const Palette& palette);
  std::vector<std::string> DrawSymbols(std::span<const uint8_t> screen, const Palette& colours);
  void Relayout();
  void WriteNewLines(const machine::Pc& pc);

  EmulatedClock clock;
  TerminalState terminal;
  ResizeSignal resized;
  TerminalMode mode;
  bool graphics = false;
  bool inputOpen = true;
  KeyDecoder decoder;
  // What the terminal said at the start, asked once the screen is first drawn.
  std::optional<TerminalAnswers> answers;
  LinkPace pace{false};
  std::string fallbackNote;  // said on the way out: the mode asked for was not the one drawn
  machine::Nanoseconds lastInputAt = 0;
  uint64_t lastFrame = 0;

  TerminalSize size;
  std::optional<PictureLayout> layout;
  std::unique_ptr<ChafaRenderer> renderer;
  ScreenReader reader;
  bool needsLayout = true;
  // What the terminal shows: the frame it was drawn from, and its rows as they were sent.
  FrameTracker frames;
  std::vector<std::string> shownRows;
  bool pictureShown = false;          // an image the next frame can be drawn over
  std::optional<ScreenRows> patched;  // kitty: the rows drawn over the whole image since
  TerminalPalette terminalPalette;    // what the terminal's palette was set to
};

}  // namespace vrk::hosts
