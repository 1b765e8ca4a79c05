/*
 * Turns a GIF into a data file's logo stream, which is the GIF without its 13-byte header.
 * DecodeGif reads the first frame through giflib from memory. MakeLogoStream checks that the frame
 * is 400 x 200, then keeps the GIF's own bytes when its header and stream pass, and otherwise
 * re-encodes the decoded image with EncodeGif. giflib reads and writes through ReadFromMemory and
 * WriteToMemory, which find their buffer in UserData.
 */
#include "gif_logo.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "data_file_check.h"
#include "resources/logo_decoder.h"

namespace vrk::nfo {
namespace {

constexpr size_t GifHeaderSize = 13;  // signature and logical screen descriptor
// In the packed byte at offset 10 of the screen descriptor, these are the global-table flag and a
// size field of 7, which the GIF standard reads as 2^(7+1) = 256 entries; the colour-resolution
// and sort bits are not looked at.
constexpr uint8_t GlobalTableOf256 = 0x87;

struct MemoryReader {
  std::span<const uint8_t> bytes;
  size_t position = 0;
};

// giflib's read callback copies at most what is left of the span and moves on by that much. Near
// the end it returns fewer bytes than asked for, and 0 once the span is used up.
int ReadFromMemory(GifFileType* gif, GifByteType* destination, int count) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const size_t n =
      std::min<size_t>(static_cast<size_t>(count), reader->bytes.size() - reader->position);
  std::memcpy(destination, reader->bytes.data() + reader->position, n);
  reader->position += n;
  return static_cast<int>(n);
}

// giflib's write callback appends to the vector in UserData and reports every byte as written.
int WriteToMemory(GifFileType* gif, const GifByteType* source, int count) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), source, source + count);
  return count;
}

bool MeetsHeaderContract(std::span<const uint8_t> gif) {
  return gif.size() > GifHeaderSize &&
         (std::memcmp(gif.data(), "GIF87a", 6) == 0 || std::memcmp(gif.data(), "GIF89a", 6) == 0) &&
         (gif[10] & GlobalTableOf256) == GlobalTableOf256;
}

// giflib has no text for some failures: it leaves the code at 0 when it cannot allocate an
// image of no pixels, for one.
std::string GifError(int code) {
  const char* const text = GifErrorString(code);
  return text != nullptr ? text : "giflib gives no reason";
}

LogoStream Failure(std::string error) {
  LogoStream stream;
  stream.error = std::move(error);
  return stream;
}

LogoStream Stream(std::span<const uint8_t> gif, bool copied) {
  LogoStream stream;
  stream.bytes.assign(gif.begin() + GifHeaderSize, gif.end());
  stream.copied = copied;
  return stream;
}

}  // namespace

DecodedGif DecodeGif(std::span<const uint8_t> bytes) {
  DecodedGif result;
  MemoryReader reader{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
  if (gif == nullptr) {
    result.error = "not a GIF: " + GifError(error);
    return result;
  }
  // Closes the decoder on every return below.
  const std::unique_ptr<GifFileType, void (*)(GifFileType*)> closer(
      gif, [](GifFileType* g) { DGifCloseFile(g, nullptr); });
  if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
    result.error = "cannot decode the GIF: " + GifError(gif->Error);
    return result;
  }
  // Only the first frame is kept; any later frames are read and dropped.
  const SavedImage& image = gif->SavedImages[0];
  result.width = static_cast<uint32_t>(image.ImageDesc.Width);
  result.height = static_cast<uint32_t>(image.ImageDesc.Height);
  result.pixels.assign(image.RasterBits, image.RasterBits + size_t{result.width} * result.height);
  // A frame's local table takes precedence over the global one.
  const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
  if (map == nullptr) {
    result.error = "the GIF has no colour table";
    return result;
  }
  // A table longer than 256 entries is cut to 256; entries past a shorter table keep the zeros
  // from colours{}.
  result.colourCount = static_cast<uint32_t>(std::min(map->ColorCount, 256));
  for (uint32_t i = 0; i < result.colourCount; ++i) {
    result.colours[3 * i] = map->Colors[i].Red;
    result.colours[3 * i + 1] = map->Colors[i].Green;
    result.colours[3 * i + 2] = map->Colors[i].Blue;
  }
  return result;
}

std::vector<uint8_t> EncodeGif(const DecodedGif& image) {
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToMemory, &error);
  std::array<GifColorType, 256> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {image.colours[3 * i], image.colours[3 * i + 1], image.colours[3 * i + 2]};
  }
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  EGifSetGifVersion(gif, true);
  const auto width = static_cast<int>(image.width);
  const auto height = static_cast<int>(image.height);
  EGifPutScreenDesc(gif, width, height, 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
  std::vector<uint8_t> row(image.width);
  for (uint32_t y = 0; y < image.height; ++y) {
    // EGifPutLine takes a non-const pointer, so each row goes through a mutable copy; pixels must
    // hold width * height bytes.
    std::copy_n(image.pixels.begin() + y * image.width, image.width, row.begin());
    EGifPutLine(gif, row.data(), width);
  }
  EGifCloseFile(gif, nullptr);
  GifFreeMapObject(map);
  return out;
}

LogoStream MakeLogoStream(std::span<const uint8_t> gif) {
  const DecodedGif image = DecodeGif(gif);
  if (!image.error.empty()) return Failure(image.error);
  if (image.width != LogoWidth || image.height != LogoHeight) {
    return Failure("the logo is " + std::to_string(image.width) + " x " +
                   std::to_string(image.height) + " pixels; it must be 400 x 200");
  }
  // The GIF's own bytes are kept only when its header has a 256-entry global table and
  // CheckLogoStream returns nothing for the rest. A GIF with, say, a 64-entry table is decoded and
  // re-encoded instead.
  if (MeetsHeaderContract(gif) && CheckLogoStream(gif.subspan(GifHeaderSize), 0).empty()) {
    return Stream(gif, true);
  }
  return EncodeLogoStream(image);
}

LogoStream EncodeLogoStream(const DecodedGif& image) {
  return Stream(EncodeGif(image), false);
}

}  // namespace vrk::nfo
