#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The page around the emulated screen (web_page.js): what the web host asks of the browser.
// Waits suspend the program and return to the browser's event loop until they end.
namespace vrk::hosts::web_page {

// Waits for at most `milliseconds` (none: no limit), for the browser's next animation frame, for
// the user (a key, a touch, another data file), or for whichever comes first.
void Wait(std::optional<double> milliseconds, bool untilAnimationFrame, bool untilInput);

struct KeyChange {
  std::string code;  // KeyboardEvent.code
  bool pressed = false;
};
// The oldest key change the user made that the program has not been given yet.
std::optional<KeyChange> TakeKey();
// The user chose another data file: the run in progress is to end and start again with it.
bool RestartRequested();

// Puts the data file for the next run in the current directory as VRK.NFO: the file the user
// chose, else the one the page's address names (?nfo=URL), else the site's own. When it cannot be
// had, no VRK.NFO is there, and the program says so as it would on DOS.
void LoadDataFile();

// The emulated display switched between text and the 640 x 480 graphics mode.
void SetGraphics(bool graphics);
// A frame: 640 x 480 pixels, each red, green, blue and alpha bytes in memory order, and the
// border colour the same way.
void Present(std::span<const uint32_t> pixels, uint32_t border);
// The screen's text (ScreenTextJson), read in `readMilliseconds`.
void ShowText(const std::string& json, double readMilliseconds);
// "running" or "waiting" (the program waits for a key).
void SetState(const char* state);
// The program has ended with `status`, having written `console` to the screen: show that on a
// text screen, with an invitation to start again.
void ShowEnd(uint8_t status, const std::string& console);

}  // namespace vrk::hosts::web_page
