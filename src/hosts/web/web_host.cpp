#include "hosts/web/web_host.h"

#include <algorithm>

#include "hosts/frames/dac_colour.h"
#include "hosts/keys/key_positions.h"
#include "hosts/web/screen_text_json.h"
#include "hosts/web/web_page.h"
#include "machine/pc.h"

namespace vrk::hosts {
namespace {

using machine::Nanoseconds;
using machine::Vga;

constexpr double NanosecondsPerMillisecond = 1e6;
// A frame of the browser at 60 Hz, the longest a wait for it lasts (a hidden tab draws none).
constexpr double FrameMilliseconds = 1000.0 / 60;

// A colour as the canvas stores a pixel: red, green, blue and opaque alpha, in memory order.
uint32_t CanvasColour(const Rgb& colour) {
  return colour[0] | (colour[1] << 8) | (colour[2] << 16) | (0xFFu << 24);
}

}  // namespace

// The frame a retrace shows is what display memory holds while the program waits for the retrace
// to begin, so it is put on the page at the animation frame before that (or at the retrace, if
// the browser draws no frame before it, as in a hidden tab). A wait that starts behind time
// shows no frame: the program keeps its pace and the frames it cannot show are left out.
void WebHost::WaitUntil(machine::Pc& pc, Nanoseconds deadline) {
  clock.StartWait(deadline);
  const Nanoseconds until = deadline + clock.Lag();
  if (clock.Lag() == 0 && Vga::InRetrace(deadline) && FrameDue(pc.vga())) {
    const Nanoseconds now = clock.RealNow();
    const double left = static_cast<double>(until - std::min(until, now));
    web_page::Wait(left / NanosecondsPerMillisecond, true, false);
    ShowFrameIfDue(pc.vga());
  }
  SleepUntil(until);
  TakeInput(pc);
  clock.EndWait(deadline);
}

// The browser's timers wake in whole milliseconds at best, so the end of a retrace, 64
// microseconds away, is waited for here rather than a millisecond or more in the browser.
void WebHost::SleepUntil(Nanoseconds until) {
  constexpr Nanoseconds Millisecond = 1'000'000;
  for (Nanoseconds now = clock.RealNow(); now < until; now = clock.RealNow()) {
    if (until - now >= Millisecond) {
      web_page::Wait(static_cast<double>(until - now) / NanosecondsPerMillisecond, false, false);
    }
  }
}

void WebHost::KeyboardIdle(machine::Pc& pc) {
  clock.CatchUp();
  TakeInput(pc);
  if (!pc.keyboard().Idle()) return;
  // The program has finished its picture: show it now rather than at the next retrace, and let
  // the browser draw it before its text is read (the first reading takes longer than a frame).
  if (ShowFrameIfDue(pc.vga())) web_page::Wait(FrameMilliseconds, true, false);
  ShowText(pc.vga());
  web_page::SetState("waiting");
  while (pc.keyboard().Idle()) {
    web_page::Wait(std::nullopt, false, true);
    TakeInput(pc);
  }
  web_page::SetState("running");
}

void WebHost::VideoModeChanged(machine::Pc& pc, machine::VideoMode mode) {
  const bool nowGraphics = mode == machine::VideoMode::graphics640x480;
  if (nowGraphics == graphics) return;
  if (!nowGraphics) ShowFrameIfDue(pc.vga());  // such as the fade's last step
  graphics = nowGraphics;
  frames.Forget();  // the page has not shown this mode yet
  textFrames.Forget();
  web_page::SetGraphics(graphics);
}

void WebHost::TakeInput(machine::Pc& pc) {
  if (web_page::RestartRequested()) throw RestartRequest{};
  while (const std::optional<web_page::KeyChange> key = web_page::TakeKey()) {
    Type(pc.keyboard(), Set1BytesForCode(key->code, key->pressed));
  }
}

bool WebHost::FrameDue(const Vga& vga) const {
  return graphics && frames.Changes(vga).has_value();
}

bool WebHost::ShowFrameIfDue(const Vga& vga) {
  if (!FrameDue(vga)) return false;
  const Palette palette = DacPalette(vga.Dac());
  std::array<uint32_t, DacEntries> colours{};
  std::transform(palette.begin(), palette.end(), colours.begin(), CanvasColour);
  const std::span<const uint8_t> screen = vga.Screen();
  pixels.resize(screen.size());
  std::transform(screen.begin(), screen.end(), pixels.begin(),
                 [&colours](uint8_t index) { return colours[index]; });
  web_page::Present(pixels, colours[vga.Border()]);
  frames.Shown(vga);
  return true;
}

// The screen is read again only when it changed, so that a selection on the text stays while it
// does not (a key that changes nothing, a key's release). The first reading of a run is all news:
// the page says the whole first screen.
void WebHost::ShowText(const Vga& vga) {
  if (!graphics || !textFrames.Changes(vga)) return;
  const Nanoseconds start = clock.RealNow();
  const ScreenText& text = reader.Read(vga.Screen());
  const double milliseconds =
      static_cast<double>(clock.RealNow() - start) / NanosecondsPerMillisecond;
  textFrames.Shown(vga);
  web_page::ShowText(ScreenTextJson(text, reader.Changes()), milliseconds);
}

}  // namespace vrk::hosts
