#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "display/font.h"
#include "machine/host.h"
#include "machine/pc.h"
#include "platform/platform.h"

namespace testing_support {

// A host with a clock that jumps to every deadline and no one at the keyboard: keys reach the
// machine only when a test hands them to pc.keyboard().
class QuietHost : public machine::Host {
 public:
  machine::Nanoseconds Now() override { return now; }
  void WaitUntil(machine::Pc&, machine::Nanoseconds deadline) override {
    now = std::max(now, deadline);
  }
  void KeyboardIdle(machine::Pc& pc) override {
    if (onKeyboardIdle) onKeyboardIdle(pc);
  }
  void VideoModeChanged(machine::Pc&, machine::VideoMode) override {}

  std::function<void(machine::Pc&)> onKeyboardIdle;

 private:
  machine::Nanoseconds now = 0;
};

// The emulated PC with the program's platform seam over it.
struct QuietMachine {
  explicit QuietMachine(std::FILE* traceFile = nullptr) : trace(traceFile) {}

  QuietHost host;
  machine::Trace trace;
  machine::Pc pc{machine::Settings{}, host, trace, stderr};
  vrk::Platform platform{pc};

  void Type(std::initializer_list<uint8_t> bytes) {
    for (const uint8_t byte : bytes) pc.keyboard().Receive(byte);
  }
};

// A trace written to memory, for reading back what the machine was asked to do.
struct MemoryTrace {
  MemoryTrace() = default;
  MemoryTrace(const MemoryTrace&) = delete;
  MemoryTrace& operator=(const MemoryTrace&) = delete;
  ~MemoryTrace() {
    if (file) std::fclose(file);
    std::free(buffer);
  }
  // Everything written so far; the trace ends here.
  std::string Text() {
    std::fclose(file);
    file = nullptr;
    return std::string(buffer, size);
  }

  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* file = open_memstream(&buffer, &size);
};

// A font whose glyphs are easy to find: a space is empty, glyph 1 has only its leftmost column
// set, glyph 2 only its rightmost, every other glyph is a solid 8 x 16 block.
inline std::array<uint8_t, vrk::FontSize> SyntheticFont() {
  std::array<uint8_t, vrk::FontSize> font{};
  for (uint32_t code = 0; code < 256; ++code) {
    const uint8_t row = code == ' ' ? 0x00 : code == 1 ? 0x80 : code == 2 ? 0x01 : 0xFF;
    for (uint32_t y = 0; y < vrk::GlyphHeight; ++y) font[code * vrk::GlyphHeight + y] = row;
  }
  return font;
}

}  // namespace testing_support
