#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "hosts/frames/emulated_clock.h"
#include "hosts/frames/frame_tracker.h"
#include "hosts/recording/recording.h"
#include "hosts/recording/video_format.h"
#include "hosts/screen_text/screen_reader.h"
#include "hosts/sdl/frame_log.h"
#include "hosts/sdl/sdl_window.h"
#include "hosts/sdl/signal_watch.h"
#include "machine/host.h"

namespace vrk::hosts {

struct SdlHostSettings {
  uint32_t scale = 0;  // 0: the largest that fits the desktop, at most 3
  bool fullscreen = false;
  VideoFormat recordFormat = VideoFormat::mkv;  // of the recordings Shift+F12 makes
};

// The desktop window. Time is real: the emulated retrace follows the clock, a frame is shown at
// each retrace when the screen, the DAC or the border changed, and between frames the process
// sleeps until an event or the next frame is due. Keys reach the emulated keyboard controller as
// scan-code set 1 bytes, except the window's own keys (fullscreen, screenshot, recording, copy).
// Closing the window, SIGINT and SIGTERM press Esc; a second one ends the process at once.
class SdlHost : public machine::Host {
 public:
  // No host, and the reason, when SDL cannot open a window here.
  static Result<std::unique_ptr<SdlHost>> Open(const SdlHostSettings& settings);
  SdlHost(std::unique_ptr<SignalWatch> signals, std::unique_ptr<SdlWindow> window,
          VideoFormat recordFormat);
  ~SdlHost() override;

  // Learns the font of the screen's text, for copying it, from the data file the program reads.
  void PoweredOn(machine::Pc& pc) override { reader.Watch(pc); }
  machine::Nanoseconds Now() override;
  void WaitUntil(machine::Pc& pc, machine::Nanoseconds deadline) override;
  void KeyboardIdle(machine::Pc& pc) override;
  void VideoModeChanged(machine::Pc& pc, machine::VideoMode mode) override;

 private:
  machine::Nanoseconds RealNow() const;
  // Handles events, and shows frames if asked, until the real-time deadline passes or, with
  // untilKey, a key is on its way to the program.
  void Run(machine::Pc& pc, std::optional<machine::Nanoseconds> deadline, bool untilKey,
           bool showFrames);
  void SleepUntil(std::optional<machine::Nanoseconds> wake);
  void HandleEvents(machine::Pc& pc);
  void HandleEvent(machine::Pc& pc, const SDL_Event& event);
  void HandleKey(machine::Pc& pc, const SDL_KeyboardEvent& key);
  bool HostKey(const SDL_Keysym& key) const;
  void RunHostKey(machine::Pc& pc, const SDL_Keysym& key);
  void SaveScreenshot(const machine::Vga& vga);
  // Shift+F12: starts a recording beside the screenshots, or finishes the one that runs.
  void ToggleRecording(const machine::Vga& vga);
  void FinishRecording(const machine::Vga& vga);
  // Records what the window showed from `from` until now.
  void Record(const machine::Vga& vga, machine::Nanoseconds from);
  void CopyText(const machine::Vga& vga);
  // The user wants to go: the first time Esc is pressed for them, the second time the process
  // ends with status.
  void Leave(machine::Pc& pc, uint8_t status);

  // The rows that the next frame must draw; none when no frame is due or none would be seen.
  std::optional<ScreenRows> Changes(const machine::Vga& vga) const;
  void ShowFrameIfDue(const machine::Vga& vga);

  std::unique_ptr<SignalWatch> signals;
  std::unique_ptr<SdlWindow> window;
  FrameLog log;
  EmulatedClock clock;
  bool graphics = false;
  machine::Nanoseconds nextRetrace = 0;
  FrameTracker frames;                          // what the window shows
  ScreenReader reader;                          // the screen's text, for the clipboard
  std::bitset<SDL_NUM_SCANCODES> hostKeysDown;  // their releases and repeats stay with the host
  uint32_t leaveRequests = 0;
  VideoFormat recordFormat;
  std::unique_ptr<Recording> recording;  // while Shift+F12 records
};

}  // namespace vrk::hosts
