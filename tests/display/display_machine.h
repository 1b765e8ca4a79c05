#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/banked_screen.h"
#include "display/video_mode.h"
#include "hosts/headless_host.h"
#include "machine/pc.h"
#include "platform/platform.h"

namespace vrk::testing {

// Collects the platform trace in memory, so a test can read back every BIOS call and port access
// that the code under test made.
class TraceRecorder {
 public:
  TraceRecorder() : file(open_memstream(&buffer, &size)) {}
  ~TraceRecorder() {
    std::fclose(file);
    std::free(buffer);
  }
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;

  std::FILE* File() const { return file; }

  // The trace lines written since the last call.
  std::vector<std::string> TakeLines() {
    std::fflush(file);
    std::vector<std::string> lines;
    std::string line;
    for (; taken < size; ++taken) {
      if (buffer[taken] == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += buffer[taken];
      }
    }
    return lines;
  }

 private:
  char* buffer = nullptr;
  size_t size = 0;
  size_t taken = 0;
  std::FILE* file;
};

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

// An emulated PC in mode 0x101 with the program's video tables, drawing through a BankedScreen.
struct DisplayMachine {
  explicit DisplayMachine(uint32_t granularityKb = 64)
      : pc(machine::Settings{.granularityKb = granularityKb}, host, trace, stderr) {
    EXPECT_EQ(SetupVideoMode(platform, tables), Success);
    recorder.TakeLines();
  }

  // Window moves since the last call, each as the step it went to.
  std::vector<uint16_t> TakeStepMoves() {
    std::vector<uint16_t> steps;
    for (const uint16_t position : WindowMoves(recorder.TakeLines())) {
      steps.push_back(static_cast<uint16_t>(position / tables.bankTable[1]));
    }
    return steps;
  }

  std::vector<uint8_t> ScreenBytes() const {
    const std::span<const uint8_t> screen = pc.vga().Screen();
    return {screen.begin(), screen.end()};
  }

  TraceRecorder recorder;
  hosts::HeadlessHost host{{}, ""};
  machine::Trace trace{recorder.File()};
  machine::Pc pc;
  Platform platform{pc};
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

}  // namespace vrk::testing
