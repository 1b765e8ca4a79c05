#pragma once

#include <array>
#include <cstdint>

#include "common/colour_table.h"
#include "platform/platform.h"

namespace vrk {

// 256 entries of red, green and blue as 6-bit DAC intensities.
using Palette = ColourTable;

void SetPalette(Platform& platform, const Palette& palette);
void SetDacEntry(Platform& platform, uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void SetBorderColour(Platform& platform, uint8_t colour);
// Fades the DAC and the palette to black over 64 retraces, with interrupts off.
void FadeOut(Platform& platform, Palette& palette);

}  // namespace vrk
