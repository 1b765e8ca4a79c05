/*
 * Builds a data file as the font with each byte XORed with FontKey, followed by the logo stream,
 * and reads the font back out. GifOfLogoStream puts a GIF header in front of a logo stream so that
 * it reads as a GIF again.
 */
#include "data_file_layout.h"

namespace vrk::nfo {

std::vector<uint8_t> DataFileBytes(const FontBytes& font, std::span<const uint8_t> logoStream) {
  std::vector<uint8_t> file(font.begin(), font.end());
  for (uint8_t& byte : file) byte ^= FontKey;
  file.insert(file.end(), logoStream.begin(), logoStream.end());
  return file;
}

FontBytes DataFileFont(std::span<const uint8_t> file) {
  FontBytes font{};
  // XOR undoes itself, so this reverses DataFileBytes; `file` must hold at least font.size()
  // bytes.
  for (size_t i = 0; i < font.size(); ++i) font[i] = file[i] ^ FontKey;
  return font;
}

std::vector<uint8_t> GifOfLogoStream(std::span<const uint8_t> logoStream) {
  // GIF89a, a 400 x 200 screen with a global table of 256 colours.
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 0x90, 0x01, 0xC8, 0x00, 0xF7, 0, 0};
  gif.insert(gif.end(), logoStream.begin(), logoStream.end());
  return gif;
}

}  // namespace vrk::nfo
