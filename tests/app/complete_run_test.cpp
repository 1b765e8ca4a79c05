#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/info_screen_rig.h"
#include "../support/test_data_file.h"
#include "app/program.h"
#include "hosts/headless_host.h"
#include "hosts/key_script.h"
#include "infoscreen/screen_layout.h"
#include "infoscreen/topic_pages.h"
#include "machine/fault.h"

namespace vrk {
namespace {

// The headless host, noting what the screen showed when the program last waited for a key and
// which IRQ 1 handler was in place when the program went back to text mode.
class WatchingHost : public hosts::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;

  void KeyboardIdle(machine::Pc& pc) override {
    const std::span<const uint8_t> screen = pc.vga().Screen();
    lastScreen.assign(screen.begin(), screen.end());
    HeadlessHost::KeyboardIdle(pc);
  }
  void VideoModeChanged(machine::Pc& pc, machine::VideoMode mode) override {
    if (mode == machine::VideoMode::text) handlerInTextMode = pc.GetIrqHandler(KeyboardIrq);
  }

  std::vector<uint8_t> lastScreen;
  IrqHandler handlerInTextMode;
};

struct RunResult {
  int status = -1;
  bool biosHandlerBack = false;
  std::vector<uint8_t> lastScreen;
};

RunResult RunProgram(const std::vector<std::string>& keyNames) {
  std::vector<std::vector<uint8_t>> keys;
  for (const std::string& name : keyNames) keys.push_back(hosts::NamedKey(name));
  WatchingHost host(keys, "");
  machine::Trace trace;
  machine::Pc pc(machine::Settings{}, host, trace, stderr);
  Platform platform(pc);
  Program program(platform);
  RunResult run;
  try {
    program.Run();
  } catch (const machine::ProcessExit& exit) {
    run.status = exit.status;
  }
  run.biosHandlerBack = host.handlerInTextMode == IrqHandler{&machine::Keyboard::BiosHandler, &pc};
  run.lastScreen = std::move(host.lastScreen);
  return run;
}

struct ViewCase {
  const char* name;
  std::vector<std::string> keys;
  uint8_t topic;
};

TEST(CompleteRunTest, EveryViewIsReachedByItsKeysAndTheRunEndsCleanly) {
  const testing_support::DataFileDirectory directory;
  const ViewCase views[] = {
      {"A", {}, 1},       {"B", {"right"}, 1},        {"C", {"right", "right"}, 1},
      {"D", {"down"}, 2}, {"E", {"down", "down"}, 3}, {"F", {"down", "down", "down"}, 4},
  };
  for (const ViewCase& view : views) {
    SCOPED_TRACE(view.name);
    const RunResult run = RunProgram(view.keys);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.biosHandlerBack);
    ASSERT_EQ(run.lastScreen.size(), 640u * 480);

    // The same keys acted on directly give the panel the screen must show.
    testing_support::InfoScreenRig expected;
    RenderPage(expected.info);
    for (const std::string& key : view.keys) {
      ActOnKey(expected.info.view, PageText, key == "right" ? RightKey : DownKey);
      RenderPage(expected.info);
    }
    const std::span<const uint8_t> panel = expected.info.panel.Pixels();
    for (uint32_t y = 0; y < PanelHeight; ++y) {
      for (uint32_t x = 0; x < PanelWidth; ++x) {
        ASSERT_EQ(run.lastScreen[(PanelScreenY + y) * 640 + PanelScreenX + x],
                  panel[y * PanelWidth + x])
            << "panel pixel " << x << "," << y;
      }
    }
    for (uint8_t topic = 1; topic <= 4; ++topic) {
      EXPECT_EQ(run.lastScreen[MenuBoxY(topic) * 640 + MenuBoxX],
                topic == view.topic ? MenuHighlight : MenuFace);
    }
    EXPECT_EQ(run.lastScreen[436 * 640 + 102], view.topic == 1 ? TextColour : ShadowColour);
  }
}

TEST(CompleteRunTest, AnUndecodableLogoEndsWithCodeSeven) {
  const testing_support::DataFileDirectory directory(false);
  EXPECT_EQ(RunProgram({"down"}).status, FileReadError);
}

TEST(CompleteRunTest, IgnoredAndSwallowedKeysChangeNothing) {
  const testing_support::DataFileDirectory directory;
  const RunResult plain = RunProgram({"down"});
  const RunResult noisy =
      RunProgram({"up", "pause", "0x61", "0xE1", "q", "enter", "down", "left", "right", "f12"});
  EXPECT_EQ(noisy.status, 0);
  EXPECT_EQ(noisy.lastScreen, plain.lastScreen);
}

}  // namespace
}  // namespace vrk
