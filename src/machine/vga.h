#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/colour_table.h"
#include "common/display_memory.h"
#include "common/screen_size.h"
#include "machine/zeroed_pages.h"

namespace vrk::machine {

enum class VideoMode : uint8_t { text, graphics640x480 };

// Nanoseconds of emulated time since power-on.
using Nanoseconds = uint64_t;

// The VGA and its SVGA extension: banked display memory seen through window A (display_memory.h),
// the DAC, the attribute controller's overscan register and the vertical-retrace clock of mode
// 0x101.
class Vga {
 public:
  static constexpr Nanoseconds FramePeriod = 1'000'000'000 / 60;
  static constexpr Nanoseconds RetraceLength = 64'000;

  explicit Vga(uint32_t granularityKb);

  uint32_t GranularityKb() const { return granularityKb; }
  VideoMode Mode() const { return mode; }
  void SetMode(VideoMode newMode);

  // Window A, in granularity units; false when the position would show memory past the end.
  bool SetWindowPosition(uint16_t position);
  uint16_t WindowPosition() const { return windowPosition; }
  // The display memory that the window shows at [offset, offset + size) of the window.
  std::span<uint8_t> Window(uint32_t offset, uint32_t size);

  // Ports.
  uint8_t ReadInputStatus(Nanoseconds now);  // port::InputStatus
  void WriteDacIndex(uint8_t index);         // port::DacWriteIndex
  void WriteDacData(uint8_t value);          // port::DacData
  void WriteAttribute(uint8_t value);        // port::AttributeController

  // The retrace clock: a retrace begins at the start of every frame and lasts RetraceLength.
  static bool InRetrace(Nanoseconds now);
  static Nanoseconds FrameStart(uint64_t frame);
  static uint64_t FrameAt(Nanoseconds now) { return now * 60 / 1'000'000'000; }
  static Nanoseconds NextRetraceEdge(Nanoseconds now);

  // What a monitor shows.
  std::span<const uint8_t> Screen() const;
  const ColourTable& Dac() const { return dac; }
  uint8_t Border() const { return attributes[OverscanRegister]; }

 private:
  static constexpr uint8_t OverscanRegister = 0x11;

  uint32_t granularityKb;
  VideoMode mode = VideoMode::text;
  ZeroedPages displayMemory;
  uint16_t windowPosition = 0;
  ColourTable dac{};
  uint32_t dacWrite = 0;  // entry * 3 + component of the next data write
  std::array<uint8_t, 32> attributes{};
  uint8_t attributeIndex = 0;
  bool attributeExpectsIndex = true;
};

}  // namespace vrk::machine
