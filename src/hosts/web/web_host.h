#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hosts/frames/emulated_clock.h"
#include "hosts/frames/frame_tracker.h"
#include "hosts/screen_text/screen_reader.h"
#include "machine/host.h"

namespace vrk::hosts {

// The user chose another data file while the program ran: the run ends here and starts again.
struct RestartRequest {};

// The web page. Time is real: every wait of the program returns to the browser until it ends,
// a frame is shown on the browser's animation frame before each retrace when the screen, the DAC
// or the border changed, and waiting for a key sleeps until the page has one. Keys and touches
// reach the emulated keyboard controller as scan-code set 1 bytes. Whenever the program settles
// to wait for a key, the page gets the screen's text and what changed in it.
class WebHost : public machine::Host {
 public:
  void PoweredOn(machine::Pc& pc) override { reader.Watch(pc); }
  machine::Nanoseconds Now() override { return clock.Now(); }
  void WaitUntil(machine::Pc& pc, machine::Nanoseconds deadline) override;
  void KeyboardIdle(machine::Pc& pc) override;
  void VideoModeChanged(machine::Pc& pc, machine::VideoMode mode) override;

 private:
  // Lets real time pass up to `until` without showing anything.
  void SleepUntil(machine::Nanoseconds until);
  // Gives the program the keys typed since the last look, or ends the run for another data file.
  void TakeInput(machine::Pc& pc);
  bool FrameDue(const machine::Vga& vga) const;
  // Whether a frame went to the page.
  bool ShowFrameIfDue(const machine::Vga& vga);
  // Reads the text on the screen and hands it to the page with the lines a reader has not heard.
  void ShowText(const machine::Vga& vga);

  EmulatedClock clock;
  bool graphics = false;
  FrameTracker frames;           // what the page shows
  std::vector<uint32_t> pixels;  // the frame as the page's canvas takes it
  ScreenReader reader;
  FrameTracker textFrames;  // the screen the page's text was read from
};

}  // namespace vrk::hosts
