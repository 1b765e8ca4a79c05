#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "hosts/headless_host.h"
#include "hosts/key_script.h"
#include "hosts/terminal/font_watch.h"
#include "machine/fault.h"
#include "machine/pc.h"
#include "platform/platform.h"

namespace testing_support {

// The headless host, learning the font as the terminal host does and keeping the screen the
// program last waited on.
class FontWatchingHost : public hosts::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  void PoweredOn(machine::Pc& pc) override { fontWatch.Watch(pc); }
  void KeyboardIdle(machine::Pc& pc) override {
    screen.assign(pc.vga().Screen().begin(), pc.vga().Screen().end());
    HeadlessHost::KeyboardIdle(pc);
  }

  hosts::FontWatch fontWatch;
  std::vector<uint8_t> screen;
};

// The info page with the build's default data file, as it shows after `keys`.
inline FontWatchingHost RunWithDefaultDataFile(const std::vector<std::string>& keys) {
  std::vector<std::vector<uint8_t>> keyBytes;
  for (const std::string& key : keys) keyBytes.push_back(hosts::NamedKey(key));
  FontWatchingHost host(keyBytes, "");
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(VRK_BUILD_DIR);
  machine::Trace trace;
  machine::Pc pc(machine::Settings{}, host, trace, stderr);
  vrk::Platform platform(pc);
  vrk::Program program(platform);
  try {
    program.Run();
  } catch (const machine::ProcessExit&) {
  }
  std::filesystem::current_path(previous);
  return host;
}

}  // namespace testing_support
