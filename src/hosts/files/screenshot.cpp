/*
 * Captures the emulated VGA's screen pixels and DAC palette, then writes them as an indexed PNG
 * through OutputFile, putting the screenshot's output name before any failure.
 */
#include "hosts/files/screenshot.h"

#include "hosts/files/indexed_png.h"
#include "hosts/files/output_file.h"

namespace vrk::hosts {

ScreenPicture TakeScreen(const machine::Vga& vga) {
  const std::span<const uint8_t> screen = vga.Screen();
  return {{screen.begin(), screen.end()}, DacPalette(vga.Dac())};
}

Result<std::vector<uint8_t>> EncodePng(const ScreenPicture& picture) {
  // Reads the palette's bytes in place as red, green and blue bytes, and uses the first
  // ColourTableSize of them as the PNG palette.
  const std::span<const uint8_t> rgb(reinterpret_cast<const uint8_t*>(picture.palette.data()),
                                     sizeof(Palette));
  return EncodeIndexedPng(ScreenWidth, ScreenHeight, picture.pixels, rgb.first<ColourTableSize>());
}

Status WriteScreenshot(const ScreenPicture& picture, const std::string& path) {
  const std::string failure = "cannot write the screenshot " + OutputName(path) + ": ";
  const Result<std::vector<uint8_t>> png = EncodePng(picture);
  if (!png.ok()) return Error{failure + png.error()};
  const Status written = WriteOutputFile(path, *png);
  if (!written.ok()) return Error{failure + written.error()};
  return {};
}

}  // namespace vrk::hosts
