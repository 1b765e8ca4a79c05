/*
 * Runs the program on virtual time with scripted keys. Each idle poll of the keyboard presses the
 * next key. After the last key, the host takes the final screen, writes the outputs asked for and
 * presses Esc. The run fails if polls go on too long after that.
 */
#include "hosts/headless/headless_host.h"

#include <algorithm>

#include "hosts/files/text_output.h"
#include "machine/fault.h"
#include "machine/pc.h"

namespace vrk::hosts {
namespace {

// Polls that find no key after Esc was pressed before the run counts as hung.
constexpr uint32_t PollsAllowedAfterEsc = 1000;

}  // namespace

HeadlessHost::HeadlessHost(std::vector<KeyBytes> keys, std::string screenshotPath,
                           std::string textPath, machine::Nanoseconds keyDelay)
    : keyDelay(keyDelay),
      keys(keys.begin(), keys.end()),
      screenshotPath(std::move(screenshotPath)),
      textPath(std::move(textPath)) {}

void HeadlessHost::WaitUntil(machine::Pc&, machine::Nanoseconds deadline) {
  // Virtual time only moves forward; a deadline already passed leaves it where it is.
  now = std::max(now, deadline);
}

void HeadlessHost::KeyboardIdle(machine::Pc& pc) {
  machine::Keyboard& keyboard = pc.keyboard();
  if (!keyboard.Idle()) return;
  if (!keys.empty()) {
    Press(keyboard, keys.front());
    keys.pop_front();
    return;
  }
  if (!escPressed) {
    // finalScreen must be set before WriteOutputs, which dereferences it.
    finalScreen = TakeScreen(pc.vga());
    WriteOutputs();
    Press(keyboard, EscKeystroke);
    escPressed = true;
    return;
  }
  if (++pollsAfterEsc > PollsAllowedAfterEsc) {
    throw machine::MachineFault("the program still waits for keys after Esc");
  }
}

void HeadlessHost::Press(machine::Keyboard& keyboard, const KeyBytes& key) {
  // Time advances by keyDelay before each key, so every key comes keyDelay after the last press or
  // wait.
  now += keyDelay;
  Type(keyboard, key);
}

std::string HeadlessHost::FinalText() {
  if (!finalScreen) return {};
  return PlainText(reader.Read(finalScreen->pixels));
}

void HeadlessHost::WriteOutputs() {
  if (!screenshotPath.empty()) KeepError(WriteScreenshot(*finalScreen, screenshotPath));
  if (!textPath.empty()) KeepError(WriteText(FinalText(), textPath));
}

// Each output that failed is named; the others are written all the same.
void HeadlessHost::KeepError(const Status& written) {
  if (written.ok()) return;
  // Messages accumulate, so failures "a" then "b" give "a; b".
  outputs = outputs.ok() ? written : Error{outputs.error() + "; " + written.error()};
}

}  // namespace vrk::hosts
