/*
 * Runs the emulated PC against real time in an SDL window. The machine calls WaitUntil and
 * KeyboardIdle, and both hand over to Run. Run drains SDL events and signals, presents a changed
 * frame at each retrace, and sleeps in SleepUntil until the deadline, the next retrace or an
 * event. Key events either trigger the window's own commands or reach the keyboard as set 1 bytes.
 * The window shows, and frames and recordings are drawn, only while the 640 x 480 graphics mode is
 * on.
 */
#include "hosts/sdl/sdl_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "hosts/files/screenshot.h"
#include "hosts/sdl/screenshot_file.h"
#include "hosts/sdl/set1_scancodes.h"
#include "hosts/video/open_video_encoder.h"
#include "machine/fault.h"
#include "machine/pc.h"

namespace vrk::hosts {
namespace {

using machine::Nanoseconds;
using machine::Vga;

constexpr uint8_t WindowClosedStatus = 0;
// A signal n ends the process with status 128 + n; for example SIGTERM (15) gives 143.
constexpr uint8_t SignalStatusBase = 128;  // the shell's status for a process ended by a signal
constexpr Nanoseconds Millisecond = 1'000'000;

// Copy is Ctrl with the key that types C in the user's layout, or with Insert.
bool CopyKey(const SDL_Keysym& key) {
  // The C test uses the keysym, so it follows the layout, while Insert is matched by its physical
  // scancode.
  return (key.mod & KMOD_CTRL) != 0 && (key.sym == SDLK_c || key.scancode == SDL_SCANCODE_INSERT);
}

// An empty user event makes a blocked SDL_WaitEvent return, so a signal taken on the watcher's
// thread gets handled in the next HandleEvents.
void WakeEventWait() {
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);
}

}  // namespace

Result<std::unique_ptr<SdlHost>> SdlHost::Open(const SdlHostSettings& settings) {
  // Our signal thread replaces SDL's handlers, which could not wake the event wait.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // An info page that sits waiting for a key has no reason to keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  auto signals = std::make_unique<SignalWatch>(WakeEventWait);
  Result<std::unique_ptr<SdlWindow>> window = SdlWindow::Open(settings.scale, settings.fullscreen);
  if (!window.ok()) return window.Failure();
  return std::make_unique<SdlHost>(std::move(signals), std::move(*window), settings.recordFormat);
}

SdlHost::SdlHost(std::unique_ptr<SignalWatch> signals, std::unique_ptr<SdlWindow> window,
                 VideoFormat recordFormat)
    : signals(std::move(signals)), window(std::move(window)), recordFormat(recordFormat) {}

SdlHost::~SdlHost() {
  // The watcher may post events: stop it while SDL is still there.
  signals.reset();
}

Nanoseconds SdlHost::Now() {
  return clock.Now();
}

Nanoseconds SdlHost::RealNow() const {
  return clock.RealNow();
}

// A wait that starts behind time shows no frame: when frames cost more than the retrace allows,
// some are left out and the program keeps its pace.
void SdlHost::WaitUntil(machine::Pc& pc, Nanoseconds deadline) {
  // from is taken before the wait, so that Record covers the whole stretch the wait stood for.
  const Nanoseconds from = Now();
  clock.StartWait(deadline);
  const Nanoseconds lag = clock.Lag();
  // The wait ends in real time at deadline + lag, and frames are shown only when the lag is 0.
  Run(pc, deadline + lag, false, lag == 0);
  clock.EndWait(deadline);
  Record(pc.vga(), from);
}

void SdlHost::KeyboardIdle(machine::Pc& pc) {
  const Nanoseconds from = Now();
  clock.CatchUp();
  // With no deadline, Run returns only once a key reaches the keyboard, showing each changed frame
  // at once.
  Run(pc, std::nullopt, true, true);
  Record(pc.vga(), from);
}

void SdlHost::VideoModeChanged(machine::Pc& pc, machine::VideoMode mode) {
  // Every other mode counts as not graphics, so a switch between two of them does nothing.
  const bool nowGraphics = mode == machine::VideoMode::graphics640x480;
  if (nowGraphics == graphics) return;
  if (nowGraphics) {
    graphics = true;
    window->Show();
    frames.Forget();
    // graphics and Show come first, because Changes gives nothing while graphics is false or the
    // window is hidden.
    ShowFrameIfDue(pc.vga());
  } else {
    // The last change, such as the fade's final step, is still shown before the window goes.
    ShowFrameIfDue(pc.vga());
    FinishRecording(pc.vga());
    graphics = false;
    window->Hide();
  }
}

void SdlHost::Run(machine::Pc& pc, std::optional<Nanoseconds> deadline, bool untilKey,
                  bool showFrames) {
  for (;;) {
    HandleEvents(pc);
    const Nanoseconds now = RealNow();
    // A program that waits for a key has finished its picture: showing it at once rather than at
    // the next retrace saves up to a frame between the key and what it does.
    if (showFrames && (now >= nextRetrace || untilKey)) {
      ShowFrameIfDue(pc.vga());
      // The next retrace is the start of the frame after the one now falls in, so a wake that is
      // several frames late skips ahead instead of catching up.
      nextRetrace = Vga::FrameStart(Vga::FrameAt(now) + 1);
    }
    // Events are handled and a due frame is shown before the deadline check, so even a deadline
    // already past gets one pass.
    if (deadline && now >= *deadline) return;
    if (untilKey && !pc.keyboard().Idle()) return;
    std::optional<Nanoseconds> wake = deadline;
    // The retrace wakes the loop only when there is a changed frame to show; otherwise it sleeps
    // until the deadline or an event.
    if (showFrames && Changes(pc.vga())) wake = std::min(wake.value_or(nextRetrace), nextRetrace);
    SleepUntil(wake);
  }
}

void SdlHost::SleepUntil(std::optional<Nanoseconds> wake) {
  if (!wake) {
    // With no wake time, it sleeps until any event, such as a key or the signal watcher's user
    // event.
    SDL_WaitEvent(nullptr);
    return;
  }
  const Nanoseconds now = RealNow();
  if (*wake <= now) return;
  // SDL waits in whole milliseconds; the last fraction is slept without watching for events.
  const Nanoseconds remaining = *wake - now;
  if (remaining >= Millisecond) {
    // The division rounds down, so 2.7 ms sleeps 2 ms; Run's next pass then sleeps the remaining
    // 0.7 ms here.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(remaining / Millisecond));
  } else {
    std::this_thread::sleep_for(std::chrono::nanoseconds(remaining));
  }
}

void SdlHost::HandleEvents(machine::Pc& pc) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(pc, event);
  // Each pending signal counts as a leave request, so two of them at once end the process.
  while (const std::optional<int> signal = signals->Take()) {
    Leave(pc, static_cast<uint8_t>(SignalStatusBase + *signal));
  }
}

void SdlHost::HandleEvent(machine::Pc& pc, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Leave(pc, WindowClosedStatus);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          frames.Forget();  // the window lost its picture
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(pc, event.key);
      break;
    default:
      break;
  }
}

// Only these keys are kept from the emulated keyboard: F11 and F12 with any modifier, Alt+Enter,
// and the copy keys.
bool SdlHost::HostKey(const SDL_Keysym& key) const {
  switch (key.scancode) {
    case SDL_SCANCODE_F11:
    case SDL_SCANCODE_F12:
      return true;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return (key.mod & KMOD_ALT) != 0;
    default:
      return CopyKey(key);
  }
}

void SdlHost::HandleKey(machine::Pc& pc, const SDL_KeyboardEvent& key) {
  const SDL_Scancode scancode = key.keysym.scancode;
  const bool pressed = key.type == SDL_KEYDOWN;
  // The repeats and release of a key whose press was a host key are swallowed too, so the emulated
  // keyboard never sees half a keystroke.
  if (scancode >= 0 && scancode < SDL_NUM_SCANCODES && hostKeysDown.test(scancode)) {
    if (!pressed) hostKeysDown.reset(scancode);
    return;
  }
  if (pressed && HostKey(key.keysym)) {
    hostKeysDown.set(scancode);
    RunHostKey(pc, key.keysym);
    return;
  }
  // Keys that have no set 1 bytes are dropped.
  const KeyBytes bytes = Set1BytesForScancode(scancode, pressed);
  if (bytes.empty()) return;
  Type(pc.keyboard(), bytes);
  if (pressed) log.Record(RealNow(), "key");
}

void SdlHost::RunHostKey(machine::Pc& pc, const SDL_Keysym& key) {
  if (CopyKey(key)) {
    CopyText(pc.vga());
    return;
  }
  if (key.scancode == SDL_SCANCODE_F12) {
    if ((key.mod & KMOD_SHIFT) != 0) {
      ToggleRecording(pc.vga());
    } else {
      SaveScreenshot(pc.vga());
    }
    return;
  }
  // What is left after copy and F12 is F11 or Alt+Enter, and both toggle fullscreen.
  window->ToggleFullscreen();
  frames.Forget();
}

void SdlHost::SaveScreenshot(const machine::Vga& vga) {
  // An empty directory path claims the name in the working directory.
  const Result<std::filesystem::path> file = ClaimScreenshotFile(std::filesystem::path());
  if (!file.ok()) {
    std::fprintf(stderr, "vrk-info: no screenshot: %s\n", file.error().c_str());
    return;
  }
  const Status written = WriteScreenshot(TakeScreen(vga), file->string());
  if (written.ok()) {
    std::fprintf(stderr, "vrk-info: screenshot saved as %s\n", file->c_str());
    return;
  }
  // The claimed file is removed again, so a failed screenshot leaves no empty file holding a
  // number.
  std::error_code ignored;
  std::filesystem::remove(*file, ignored);
  std::fprintf(stderr, "vrk-info: no screenshot: %s\n", written.error().c_str());
}

void SdlHost::ToggleRecording(const Vga& vga) {
  if (recording) {
    FinishRecording(vga);
    return;
  }
  // The encoder is opened before a name is claimed, so a format that cannot be encoded uses up no
  // number.
  Result<std::unique_ptr<VideoEncoder>> encoder = OpenVideoEncoder(recordFormat);
  if (!encoder.ok()) {
    std::fprintf(stderr, "vrk-info: no recording: %s\n", encoder.error().c_str());
    return;
  }
  const Result<std::filesystem::path> file =
      ClaimScreenshotFile(std::filesystem::path(), VideoExtension(recordFormat));
  if (!file.ok()) {
    std::fprintf(stderr, "vrk-info: no recording: %s\n", file.error().c_str());
    return;
  }
  Result<std::unique_ptr<Recording>> opened =
      Recording::Open(file->string(), std::move(*encoder), Now());
  if (!opened.ok()) {
    std::error_code ignored;
    std::filesystem::remove(*file, ignored);
    std::fprintf(stderr, "vrk-info: no recording: %s\n", opened.error().c_str());
    return;
  }
  recording = std::move(*opened);
  window->ShowRecording(recording->Path());
  std::fprintf(stderr, "vrk-info: recording to %s\n", recording->Path().c_str());
}

void SdlHost::FinishRecording(const Vga& vga) {
  if (!recording) return;
  // The path is copied, because recording is reset before the path is printed or removed.
  const std::string path = recording->Path();
  const Status written = recording->Finish(vga, Now());
  recording.reset();
  // An empty name restores the plain title.
  window->ShowRecording("");
  if (written.ok()) {
    std::fprintf(stderr, "vrk-info: recording saved as %s\n", path.c_str());
    return;
  }
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  std::fprintf(stderr, "vrk-info: no recording: %s\n", written.error().c_str());
}

void SdlHost::Record(const Vga& vga, Nanoseconds from) {
  // Time spent outside the graphics mode is never recorded.
  if (recording && graphics) recording->Passed(vga, from, Now());
}

void SdlHost::CopyText(const machine::Vga& vga) {
  const std::string text = PlainText(reader.Read(vga.Screen()));
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    std::fprintf(stderr, "vrk-info: nothing copied: %s\n", SDL_GetError());
  }
}

void SdlHost::Leave(machine::Pc& pc, uint8_t status) {
  log.Record(RealNow(), "leave");
  // The first request only presses Esc for the program; the second throws ProcessExit with status.
  if (++leaveRequests > 1) throw machine::ProcessExit{status};
  Type(pc.keyboard(), EscKeystroke);
}

std::optional<ScreenRows> SdlHost::Changes(const Vga& vga) const {
  // While the window is hidden or minimised, or not in graphics mode, nothing is drawn and
  // frames.Shown is not called.
  if (!graphics || !window->Visible()) return std::nullopt;
  return frames.Changes(vga);
}

void SdlHost::ShowFrameIfDue(const Vga& vga) {
  const std::optional<ScreenRows> changes = Changes(vga);
  if (!changes) return;
  window->Present(vga, *changes);
  // Called after Present, so the tracker compares the next frame against what was actually drawn.
  frames.Shown(vga);
  log.Record(RealNow(), "frame");
}

}  // namespace vrk::hosts
