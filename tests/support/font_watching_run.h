#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hosts/keys/key_script.h"
#include "hosts/screen_text/font_watch.h"
#include "test_pc.h"

namespace vrk::test {

// What the info page showed with the build's default data file: the font the program read, as
// the terminal host learns it, and the screen it last waited for a key on.
struct FontWatchingRun {
  std::optional<FontBytes> font;
  std::vector<uint8_t> screen;
};

// The whole program with the default data file, `keys` typed, then Esc.
inline FontWatchingRun RunWatchingTheFont(const std::vector<std::string>& keys) {
  std::vector<hosts::KeyBytes> keyBytes;
  for (const std::string& key : keys) keyBytes.push_back(hosts::NamedKey(key));
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(VRK_BUILD_DIR);  // where DOS finds VRK.NFO
  TestPc machine({.keys = keyBytes, .trace = false});
  hosts::FontWatch fontWatch;
  fontWatch.Watch(machine.pc);
  FontWatchingRun run;
  machine.host.onKeyboardIdle = [&run](machine::Pc& pc) {
    run.screen.assign(pc.vga().Screen().begin(), pc.vga().Screen().end());
  };
  machine.RunProgram();
  std::filesystem::current_path(previous);
  run.font = fontWatch.Font();
  return run;
}

}  // namespace vrk::test
