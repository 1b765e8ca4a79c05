#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "machine/host.h"

namespace vrk::hosts {

// No window and no waiting: time is virtual, keys come from a script, and when the script is done
// the host takes the screenshot (if asked) and presses Esc. A run is the same every time.
class HeadlessHost : public machine::Host {
 public:
  // Each entry of keys is the bytes one key sends to the keyboard controller.
  HeadlessHost(std::vector<std::vector<uint8_t>> keys, std::string screenshotPath);

  machine::Nanoseconds Now() override { return now; }
  void WaitUntil(machine::Pc& pc, machine::Nanoseconds deadline) override;
  void KeyboardIdle(machine::Pc& pc) override;
  void VideoModeChanged(machine::Pc&, machine::VideoMode) override {}
  // The message of a failed screenshot.
  std::string OutputError() const override { return screenshotError; }

 private:
  machine::Nanoseconds now = 0;
  std::deque<std::vector<uint8_t>> keys;
  std::string screenshotPath;
  std::string screenshotError;
  uint32_t pollsAfterEsc = 0;
  bool escPressed = false;
};

}  // namespace vrk::hosts
