/*
 * Runs the whole program on a TestPc with typed keys, and compares what it shows against the same
 * pages rendered directly through an InfoScreenRig. For each view it checks the panel pixel by
 * pixel, which menu box is highlighted, a colour that depends on the topic, the exit status, and
 * whether the BIOS keyboard handler was restored. It also checks that a data file with a logo that
 * cannot be decoded ends with FileReadError, and that keys the viewer ignores leave the final
 * screen unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/keys/key_script.h"
#include "infoscreen/screen_layout.h"
#include "infoscreen/topic_pages.h"
#include "support/info_screen_rig.h"
#include "support/test_data_file.h"
#include "support/test_pc.h"

namespace vrk::test {
namespace {

struct RunResult {
  int status = -1;
  bool biosHandlerBack = false;
  std::vector<uint8_t> lastScreen;
};

// The whole program with these keys typed, noting what the screen showed when the program last
// waited for a key and whether the BIOS's IRQ 1 handler was back when it went to text mode.
RunResult RunProgram(const std::vector<std::string>& keyNames) {
  std::vector<hosts::KeyBytes> keys;
  for (const std::string& name : keyNames) {
    const Result<std::vector<hosts::KeyBytes>> key =
        hosts::ParseKeyScript(name);  // a name or a raw byte 0xNN
    EXPECT_TRUE(key.ok()) << key.error();
    // One name may parse into several key-byte groups, and all of them are appended. A failed
    // parse adds nothing and fails the test.
    if (key.ok()) keys.insert(keys.end(), key->begin(), key->end());
  }
  TestPc machine({.keys = keys});
  RunResult run;
  // Every idle wait overwrites the copy, so only the screen from the last wait survives.
  machine.host.onKeyboardIdle = [&](machine::Pc& pc) {
    const std::span<const uint8_t> screen = pc.vga().Screen();
    run.lastScreen.assign(screen.begin(), screen.end());
  };
  machine.host.onVideoModeChanged = [&](machine::Pc& pc, machine::VideoMode mode) {
    if (mode == machine::VideoMode::text) {
      run.biosHandlerBack =
          pc.GetIrqHandler(KeyboardIrq) == IrqHandler{&machine::Keyboard::BiosHandler, &pc};
    }
  };
  run.status = machine.RunProgram();
  return run;
}

struct ViewCase {
  const char* name;
  std::vector<std::string> keys;
  uint8_t topic;
};

TEST(CompleteRunTest, EveryViewIsReachedByItsKeysAndTheRunEndsCleanly) {
  const DataFileDirectory directory;
  // Each view is reached from the start screen. Right keeps topic 1, and each down moves to the
  // next topic, up to 4.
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
    InfoScreenRig expected;
    RenderPage(expected.info);
    for (const std::string& key : view.keys) {
      // The lists hold only right and down, so any other name is treated as DownKey.
      ActOnKey(expected.info.view, PageText, key == "right" ? RightKey : DownKey);
      RenderPage(expected.info);
    }
    const std::span<const uint8_t> panel = expected.info.panel.Pixels();
    // Only the panel's area is compared, each pixel offset by the panel's place on the
    // 640-pixel-wide screen.
    for (uint32_t y = 0; y < PanelHeight; ++y) {
      for (uint32_t x = 0; x < PanelWidth; ++x) {
        ASSERT_EQ(run.lastScreen[(PanelScreenY + y) * 640 + PanelScreenX + x],
                  panel[y * PanelWidth + x])
            << "panel pixel " << x << "," << y;
      }
    }
    // One pixel per menu box shows whether the box is highlighted or in its plain face colour.
    for (uint8_t topic = 1; topic <= 4; ++topic) {
      EXPECT_EQ(run.lastScreen[MenuBoxY(topic) * 640 + MenuBoxX],
                topic == view.topic ? MenuHighlight : MenuFace);
    }
    // The pixel at x 102, row 436 is TextColour only while topic 1 is chosen, and ShadowColour
    // otherwise.
    EXPECT_EQ(run.lastScreen[436 * 640 + 102], view.topic == 1 ? TextColour : ShadowColour);
  }
}

TEST(CompleteRunTest, AnUndecodableLogoEndsWithCodeSeven) {
  // DataFileDirectory(false) provides a data file whose logo cannot be decoded, so the first down
  // ends the run with FileReadError.
  const DataFileDirectory directory(false);
  EXPECT_EQ(RunProgram({"down"}).status, FileReadError);
}

TEST(CompleteRunTest, IgnoredAndSwallowedKeysChangeNothing) {
  const DataFileDirectory directory;
  const RunResult plain = RunProgram({"down"});
  // Keys around the single down that must change nothing: the run has to end on the same screen as
  // down alone.
  const RunResult noisy =
      RunProgram({"up", "pause", "0x61", "0xE1", "q", "enter", "down", "left", "right", "f12"});
  EXPECT_EQ(noisy.status, 0);
  EXPECT_EQ(noisy.lastScreen, plain.lastScreen);
}

}  // namespace
}  // namespace vrk::test
