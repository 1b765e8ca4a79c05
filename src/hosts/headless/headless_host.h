#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "hosts/files/screenshot.h"
#include "hosts/keys/pc_key.h"
#include "hosts/screen_text/screen_reader.h"
#include "machine/host.h"

namespace vrk::hosts {

// No window and no waiting: time is virtual, keys come from a script, and when the script is done
// the host takes the screen (and writes the screenshot and its text, if asked) and presses Esc. A
// run is the same every time. Each key, the final Esc too, is pressed once the program has waited
// keyDelay for it; only the program's own waits let time pass otherwise.
class HeadlessHost : public machine::Host {
 public:
  // Each entry of keys is the bytes one key sends to the keyboard controller. The final screen
  // goes as an indexed PNG to screenshotPath, and its text in plain form (see PlainText) to
  // textPath, "-" for standard output; nothing is written for an empty path.
  HeadlessHost(std::vector<KeyBytes> keys, std::string screenshotPath, std::string textPath = {},
               machine::Nanoseconds keyDelay = 0);

  // Learns the font of the screen's text from the data file the program reads.
  void PoweredOn(machine::Pc& pc) override { reader.Watch(pc); }
  machine::Nanoseconds Now() override { return now; }
  void WaitUntil(machine::Pc& pc, machine::Nanoseconds deadline) override;
  void KeyboardIdle(machine::Pc& pc) override;
  void VideoModeChanged(machine::Pc&, machine::VideoMode) override {}
  // Why the screenshot or the text could not be written.
  Status OutputWritten() const override { return outputs; }
  // The screen once the keys were done; none when the program ended before that.
  const std::optional<ScreenPicture>& FinalScreen() const { return finalScreen; }
  // The final screen's text in plain form: empty when it shows none, or when there is no final
  // screen.
  std::string FinalText();

 private:
  void WriteOutputs();
  void KeepError(const Status& written);
  void Press(machine::Keyboard& keyboard, const KeyBytes& key);

  machine::Nanoseconds now = 0;
  machine::Nanoseconds keyDelay;
  std::deque<KeyBytes> keys;
  std::string screenshotPath;
  std::string textPath;
  Status outputs;  // of the files written after the run
  ScreenReader reader;
  std::optional<ScreenPicture> finalScreen;
  uint32_t pollsAfterEsc = 0;
  bool escPressed = false;
};

}  // namespace vrk::hosts
