#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "display/banked_screen.h"
#include "display/video_mode.h"
#include "support/test_pc.h"

namespace vrk::test {

// The DX of every INT 10h AX=4F05h call among the trace lines: where each window move went.
inline std::vector<uint16_t> WindowMoves(const std::vector<std::string>& lines) {
  std::vector<uint16_t> moves;
  for (const std::string& line : lines) {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (std::sscanf(line.c_str(), "int 10 in eax=%x ebx=%x ecx=%x edx=%x", &eax, &ebx, &ecx,
                    &edx) == 4 &&
        (eax & 0xFFFF) == 0x4F05) {
      EXPECT_EQ(ebx & 0xFFFF, 0u) << "window A, set position";
      moves.push_back(static_cast<uint16_t>(edx));
    }
  }
  return moves;
}

// The emulated PC in mode 0x101 with the program's video tables, drawing through a BankedScreen.
struct DisplayMachine : TestPc {
  explicit DisplayMachine(uint32_t granularityKb = 64)
      : TestPc({.settings = {.granularityKb = granularityKb}}) {
    EXPECT_EQ(SetupVideoMode(platform, tables), Success);
    TakeTraceLines();
  }

  // Window moves since the last call, each as the bank it went to.
  std::vector<uint16_t> TakeBankMoves() {
    std::vector<uint16_t> banks;
    for (const uint16_t position : WindowMoves(TakeTraceLines())) {
      banks.push_back(static_cast<uint16_t>(position / tables.bankTable[1]));
    }
    return banks;
  }

  std::vector<uint8_t> ScreenBytes() const {
    const std::span<const uint8_t> screen = pc.vga().Screen();
    return {screen.begin(), screen.end()};
  }

  VideoTables tables;
  BankedScreen screen{platform, tables};
};

// A font whose glyphs all differ, with set and clear bits in every row.
inline std::array<uint8_t, FontSize> PatternFont() {
  std::array<uint8_t, FontSize> font{};
  for (uint32_t i = 0; i < FontSize; ++i) {
    font[i] = static_cast<uint8_t>((i / GlyphHeight) * 29 + (i % GlyphHeight) * 7 + 0x5A);
  }
  return font;
}

}  // namespace vrk::test
