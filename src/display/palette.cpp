#include "display/palette.h"

namespace vrk {
namespace {

constexpr uint16_t DacWriteIndex = 0x3C8;
constexpr uint16_t DacData = 0x3C9;
constexpr uint16_t InputStatus = 0x3DA;
constexpr uint16_t AttributeController = 0x3C0;
constexpr uint8_t VerticalRetrace = 0x08;
// Attribute register 0x11 (overscan colour), with bit 5 set so the display stays on.
constexpr uint8_t OverscanWithDisplayOn = 0x31;
constexpr uint32_t FadeSteps = 64;

void WaitForRetraceStart(Platform& platform) {
  while (platform.In(InputStatus) & VerticalRetrace) {
  }
  while (!(platform.In(InputStatus) & VerticalRetrace)) {
  }
}

}  // namespace

void SetPalette(Platform& platform, const Palette& palette) {
  for (uint32_t entry = 0; entry < 256; ++entry) {
    platform.Out(DacWriteIndex, static_cast<uint8_t>(entry));
    for (uint32_t component = 0; component < 3; ++component) {
      platform.Out(DacData, palette[entry * 3 + component]);
    }
  }
}

void SetDacEntry(Platform& platform, uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  platform.Out(DacWriteIndex, index);
  platform.Out(DacData, red);
  platform.Out(DacData, green);
  platform.Out(DacData, blue);
}

void SetBorderColour(Platform& platform, uint8_t colour) {
  platform.In(InputStatus);  // puts the attribute controller's toggle on "index"
  platform.Out(AttributeController, OverscanWithDisplayOn);
  platform.Out(AttributeController, colour);
}

void FadeOut(Platform& platform, Palette& palette) {
  platform.DisableInterrupts();
  for (uint32_t step = 0; step < FadeSteps; ++step) {
    for (uint8_t& level : palette) {
      if (level != 0) --level;
    }
    // A new DAC load in the middle of a frame would tear; the retrace start is the clean moment.
    WaitForRetraceStart(platform);
    platform.Out(DacWriteIndex, 0);
    for (const uint8_t level : palette) platform.Out(DacData, level);
  }
  platform.EnableInterrupts();
}

}  // namespace vrk
