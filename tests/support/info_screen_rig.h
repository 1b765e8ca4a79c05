#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "display/video_mode.h"
#include "infoscreen/info_screen.h"
#include "test_data_file.h"
#include "test_pc.h"

namespace vrk::test {

// The info screen on the emulated PC in mode 0x101, with the synthetic font and the built-in
// pages, before SetupScreen: the view is set as SetupScreen leaves it. Nobody is at the keyboard.
struct InfoScreenRig {
  InfoScreenRig() {
    EXPECT_EQ(SetupVideoMode(machine.platform, tables), Success);
    info.view.topicCount = static_cast<uint8_t>(TopicTable[0]);
    info.view.nextLine = 1;
  }

  // Bytes after the panel that no drawing may touch.
  bool PanelGuardIntact() const {
    return std::all_of(panelPixels.begin() + PanelSize, panelPixels.end(),
                       [](uint8_t byte) { return byte == GuardByte; });
  }
  uint8_t ScreenAt(uint32_t x, uint32_t y) const {
    return machine.pc.vga().Screen()[y * ScreenWidth + x];
  }

  TestPc machine{{.typist = false}};
  VideoTables tables;
  BankedScreen screen{machine.platform, tables};
  Palette palette{};
  std::array<uint8_t, FontSize> font = SyntheticFont();
  std::vector<uint8_t> logo = std::vector<uint8_t>(LogoSize);
  static constexpr uint8_t GuardByte = 0xA5;
  std::vector<uint8_t> panelPixels = std::vector<uint8_t>(PanelSize + 8192, GuardByte);
  InfoScreen info{machine.platform,
                  screen,
                  palette,
                  Font(font),
                  std::span(logo).first<LogoSize>(),
                  TextPanel(std::span(panelPixels).first<PanelSize>(), Font(font))};
};

}  // namespace vrk::test
