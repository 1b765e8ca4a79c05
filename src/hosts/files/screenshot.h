#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"
#include "hosts/frames/dac_colour.h"
#include "machine/vga.h"

namespace vrk::hosts {

// What the screen shows: 640 x 480 palette indices, row by row from the top, and the DAC's
// colours they index.
struct ScreenPicture {
  std::vector<uint8_t> pixels;
  Palette palette;
};

ScreenPicture TakeScreen(const machine::Vga& vga);

// The picture as an indexed PNG.
Result<std::vector<uint8_t>> EncodePng(const ScreenPicture& picture);

// Writes the picture as an indexed PNG to the output at `path` ("-" for standard output), as
// OutputFile writes: a failure leaves whatever was there before.
Status WriteScreenshot(const ScreenPicture& picture, const std::string& path);

}  // namespace vrk::hosts
