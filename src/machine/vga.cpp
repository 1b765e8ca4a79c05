/*
 * Emulates a VGA with SVGA banking: display memory seen through a movable window, the DAC, the
 * attribute controller and a 60 Hz vertical-retrace clock. SetWindowPosition refuses any position
 * whose window would run past display memory, and that check is what keeps the subspan in Window
 * in range. SetMode puts the window back at 0 and zeroes display memory. The attribute port
 * alternates between index writes and data writes, and reading the input status resets that
 * alternation to index.
 */
#include "machine/vga.h"

#include <utility>

#include "machine/fault.h"

namespace vrk::machine {

Vga::Vga(uint32_t granularityKb)
    : granularityKb(granularityKb), displayMemory(display_memory::Size) {}

void Vga::SetMode(VideoMode newMode) {
  mode = newMode;
  windowPosition = 0;
  displayMemory.Clear();
}

bool Vga::SetWindowPosition(uint16_t position) {
  // Computed in 64 bits so that a large position times the granularity cannot wrap and slip past
  // the check.
  if (uint64_t{position} * granularityKb * 1024 + display_memory::WindowSize > display_memory::Size)
    return false;
  windowPosition = position;
  return true;
}

std::span<uint8_t> Vga::Window(uint32_t offset, uint32_t size) {
  if (offset > display_memory::WindowSize || size > display_memory::WindowSize - offset) {
    throw MachineFault("access past the end of the display window");
  }
  const uint32_t start = uint32_t{windowPosition} * granularityKb * 1024 + offset;
  return displayMemory.Bytes().subspan(start, size);
}

bool Vga::InRetrace(Nanoseconds now) {
  return now < FrameStart(FrameAt(now)) + RetraceLength;
}

Nanoseconds Vga::FrameStart(uint64_t frame) {
  // Rounds up, so FrameAt(FrameStart(f)) is f: frame 1 starts at 16,666,667 ns, and FrameAt gives
  // 0 at 16,666,666 ns and 1 at 16,666,667 ns.
  return (frame * 1'000'000'000 + 59) / 60;
}

Nanoseconds Vga::NextRetraceEdge(Nanoseconds now) {
  const uint64_t frame = FrameAt(now);
  const Nanoseconds retraceEnd = FrameStart(frame) + RetraceLength;
  // During a retrace the next edge is its end, otherwise it is the start of the next frame, where
  // the next retrace begins.
  return now < retraceEnd ? retraceEnd : FrameStart(frame + 1);
}

uint8_t Vga::ReadInputStatus(Nanoseconds now) {
  attributeExpectsIndex = true;
  return InRetrace(now) ? 0x09 : 0x00;  // bit 3 vertical retrace, bit 0 display disabled
}

void Vga::WriteDacIndex(uint8_t index) {
  dacWrite = uint32_t{index} * 3;
}

void Vga::WriteDacData(uint8_t value) {
  // DAC components are 6-bit. After the last component of the last entry, the write position wraps
  // to 0.
  dac[dacWrite] = value & 0x3F;
  dacWrite = (dacWrite + 1) % dac.size();
}

void Vga::WriteAttribute(uint8_t value) {
  if (attributeExpectsIndex) {
    attributeIndex = value & 0x1F;
  } else {
    attributes[attributeIndex] = value;
  }
  attributeExpectsIndex = !attributeExpectsIndex;
}

std::span<const uint8_t> Vga::Screen() const {
  return std::as_const(displayMemory).Bytes().first(ScreenPixels);
}

}  // namespace vrk::machine
