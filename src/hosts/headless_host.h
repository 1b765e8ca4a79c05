#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "hosts/pc_key.h"
#include "hosts/screenshot.h"
#include "machine/host.h"

namespace vrk::hosts {

// No window and no waiting: time is virtual, keys come from a script, and when the script is done
// the host takes the screen (and writes the screenshot, if asked) and presses Esc. A run is the
// same every time.
class HeadlessHost : public machine::Host {
 public:
  // Each entry of keys is the bytes one key sends to the keyboard controller. No screenshot is
  // written for an empty path.
  HeadlessHost(std::vector<KeyBytes> keys, std::string screenshotPath);

  machine::Nanoseconds Now() override { return now; }
  void WaitUntil(machine::Pc& pc, machine::Nanoseconds deadline) override;
  void KeyboardIdle(machine::Pc& pc) override;
  void VideoModeChanged(machine::Pc&, machine::VideoMode) override {}
  // The message of a failed screenshot.
  std::string OutputError() const override { return screenshotError; }
  // The screen once the keys were done; none when the program ended before that.
  const std::optional<ScreenPicture>& FinalScreen() const { return finalScreen; }

 private:
  machine::Nanoseconds now = 0;
  std::deque<KeyBytes> keys;
  std::string screenshotPath;
  std::string screenshotError;
  std::optional<ScreenPicture> finalScreen;
  uint32_t pollsAfterEsc = 0;
  bool escPressed = false;
};

}  // namespace vrk::hosts
