#include "data_file/data_file_layout.h"

#include "resources/logo_decoder.h"

namespace vrk::nfo {

std::vector<uint8_t> DataFileBytes(const FontBytes& font, std::span<const uint8_t> logoStream) {
  std::vector<uint8_t> file(font.begin(), font.end());
  for (uint8_t& byte : file) byte ^= FontKey;
  file.insert(file.end(), logoStream.begin(), logoStream.end());
  return file;
}

FontBytes DataFileFont(std::span<const uint8_t> file) {
  FontBytes font{};
  for (size_t i = 0; i < font.size(); ++i) font[i] = file[i] ^ FontKey;
  return font;
}

std::vector<uint8_t> GifOfLogoStream(std::span<const uint8_t> logoStream) {
  // GIF89a and its logical screen: the logo's size, a global table of 256 colours (0xF7), no
  // background colour, square pixels.
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
  for (const uint32_t size : {LogoWidth, LogoHeight}) {
    gif.push_back(static_cast<uint8_t>(size));
    gif.push_back(static_cast<uint8_t>(size >> 8));
  }
  gif.insert(gif.end(), {0xF7, 0, 0});
  gif.insert(gif.end(), logoStream.begin(), logoStream.end());
  return gif;
}

}  // namespace vrk::nfo
