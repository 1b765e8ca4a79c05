#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "display/video_mode.h"
#include "infoscreen/info_screen.h"
#include "quiet_machine.h"

namespace testing_support {

// The info screen on the emulated PC in mode 0x101, with the synthetic font and the built-in
// pages, before SetupScreen: the view is set as SetupScreen leaves it.
struct InfoScreenRig {
  explicit InfoScreenRig(std::FILE* traceFile = nullptr) : machine(traceFile) {
    EXPECT_EQ(vrk::SetupVideoMode(machine.platform, tables), vrk::Success);
    info.view.topicCount = static_cast<uint8_t>(vrk::TopicTable[0]);
    info.view.nextLine = 1;
  }

  // Bytes after the panel that no drawing may touch.
  bool PanelGuardIntact() const {
    return std::all_of(panelPixels.begin() + vrk::PanelSize, panelPixels.end(),
                       [](uint8_t byte) { return byte == GuardByte; });
  }
  uint8_t ScreenAt(uint32_t x, uint32_t y) const {
    return machine.pc.vga().Screen()[y * machine::Vga::ScreenWidth + x];
  }

  QuietMachine machine;
  vrk::VideoTables tables;
  vrk::BankedScreen screen{machine.platform, tables};
  vrk::Palette palette{};
  std::array<uint8_t, vrk::FontSize> font = SyntheticFont();
  std::vector<uint8_t> logo = std::vector<uint8_t>(vrk::LogoSize);
  static constexpr uint8_t GuardByte = 0xA5;
  std::vector<uint8_t> panelPixels = std::vector<uint8_t>(vrk::PanelSize + 8192, GuardByte);
  vrk::InfoScreen info{
      machine.platform,
      screen,
      palette,
      vrk::Font(font),
      std::span(logo).first<vrk::LogoSize>(),
      vrk::TextPanel(std::span(panelPixels).first<vrk::PanelSize>(), vrk::Font(font))};
};

}  // namespace testing_support
