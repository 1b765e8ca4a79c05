/*
 * Runs the program on virtual time with scripted keys. Idle keyboard polls get the next key. Then
 * the final screen is taken, the screenshot is written if a path was given, and Esc is pressed.
 * Too many polls after Esc throw.
 */
#include "hosts/headless_host.h"

#include <algorithm>

#include "machine/fault.h"
#include "machine/pc.h"

namespace vrk::hosts {
namespace {

// Polls that find no key after Esc was pressed before the run counts as hung.
constexpr uint32_t PollsAllowedAfterEsc = 1000;

}  // namespace

HeadlessHost::HeadlessHost(std::vector<KeyBytes> keys, std::string screenshotPath)
    : keys(keys.begin(), keys.end()), screenshotPath(std::move(screenshotPath)) {}

void HeadlessHost::WaitUntil(machine::Pc&, machine::Nanoseconds deadline) {
  now = std::max(now, deadline);
}

void HeadlessHost::KeyboardIdle(machine::Pc& pc) {
  machine::Keyboard& keyboard = pc.keyboard();
  if (!keyboard.Idle()) return;
  if (!keys.empty()) {
    Type(keyboard, keys.front());
    keys.pop_front();
    return;
  }
  if (!escPressed) {
    finalScreen = TakeScreen(pc.vga());
    if (!screenshotPath.empty()) {
      const Status written = WriteScreenshot(*finalScreen, screenshotPath);
      // Only the message is kept; Esc is pressed whether or not the screenshot was written.
      if (!written) screenshotError = written.error();
    }
    Type(keyboard, EscKeystroke);
    escPressed = true;
    return;
  }
  if (++pollsAfterEsc > PollsAllowedAfterEsc) {
    throw machine::MachineFault("the program still waits for keys after Esc");
  }
}

}  // namespace vrk::hosts
