#include "display/palette.h"

#include "common/pc_ports.h"

namespace vrk {
namespace {

constexpr uint8_t VerticalRetrace = 0x08;
// Attribute register 0x11 (overscan colour), with bit 5 set so the display stays on.
constexpr uint8_t OverscanWithDisplayOn = 0x31;
constexpr uint32_t FadeSteps = 64;

void WaitForRetraceStart(Platform& platform) {
  while (platform.In(port::InputStatus) & VerticalRetrace) {
  }
  while (!(platform.In(port::InputStatus) & VerticalRetrace)) {
  }
}

}  // namespace

void SetPalette(Platform& platform, const Palette& palette) {
  for (uint32_t entry = 0; entry < 256; ++entry) {
    platform.Out(port::DacWriteIndex, static_cast<uint8_t>(entry));
    for (uint32_t component = 0; component < 3; ++component) {
      platform.Out(port::DacData, palette[entry * 3 + component]);
    }
  }
}

void SetDacEntry(Platform& platform, uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  platform.Out(port::DacWriteIndex, index);
  platform.Out(port::DacData, red);
  platform.Out(port::DacData, green);
  platform.Out(port::DacData, blue);
}

void SetBorderColour(Platform& platform, uint8_t colour) {
  platform.In(port::InputStatus);  // puts the attribute controller's toggle on "index"
  platform.Out(port::AttributeController, OverscanWithDisplayOn);
  platform.Out(port::AttributeController, colour);
}

void FadeOut(Platform& platform, Palette& palette) {
  platform.DisableInterrupts();
  for (uint32_t step = 0; step < FadeSteps; ++step) {
    for (uint8_t& level : palette) {
      if (level != 0) --level;
    }
    // A new DAC load in the middle of a frame would tear; the retrace start is the clean moment.
    WaitForRetraceStart(platform);
    platform.Out(port::DacWriteIndex, 0);
    for (const uint8_t level : palette) platform.Out(port::DacData, level);
  }
  platform.EnableInterrupts();
}

}  // namespace vrk
