/*
 * Decodes and encodes GIFs in memory with giflib. Decoding feeds giflib from a span through a
 * reader callback and skips the extension records before the first image. It refuses an empty or
 * oversized image before its pixels are allocated, reads the rows into place whether interlaced or
 * not, and copies the image's local colour table, or else the global one. Encoding writes all 256
 * colours as one global table and the pixels as a single non-interlaced image, collecting giflib's
 * output in a vector through a writer callback.
 */
#include "picture/gif_codec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "picture/pixel_limit.h"

namespace vrk::nfo {
namespace {

struct MemoryReader {
  std::span<const uint8_t> bytes;
  size_t position = 0;
};

// The copy is clamped to what is left of the span, so position never passes its size. At the end
// the function returns fewer bytes than asked, and 0 once past it.
int ReadFromMemory(GifFileType* gif, GifByteType* destination, int count) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const size_t n =
      std::min<size_t>(static_cast<size_t>(count), reader->bytes.size() - reader->position);
  std::memcpy(destination, reader->bytes.data() + reader->position, n);
  reader->position += n;
  return static_cast<int>(n);
}

// Appends all count bytes and reports them all written; the vector grows as needed.
int WriteToMemory(GifFileType* gif, const GifByteType* source, int count) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), source, source + count);
  return count;
}

// giflib has text for every code it sets, but promises none for a code it does not know.
std::string GifError(int code) {
  const char* const text = GifErrorString(code);
  return text != nullptr ? text : "giflib gives no reason";
}

// Reads the records before the first image, extensions and all, and that image's descriptor.
bool ReadToFirstImage(GifFileType* gif) {
  GifRecordType type = UNDEFINED_RECORD_TYPE;
  while (DGifGetRecordType(gif, &type) == GIF_OK) {
    if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) == GIF_OK;
    if (type != EXTENSION_RECORD_TYPE) return false;
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    while (block != nullptr) {
      if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    }
  }
  return false;
}

// Reads the image's rows into place. An interlaced image sends every 8th row from row 0, then
// every 8th from row 4, every 4th from row 2 and every 2nd from row 1; others send them in order.
bool ReadRows(GifFileType* gif, uint32_t width, uint32_t height, std::vector<uint8_t>& pixels) {
  struct Pass {
    uint32_t first;
    uint32_t step;
  };
  // Example, height 10: the passes read rows 0 and 8; then 4; then 2 and 6; then 1, 3, 5, 7 and 9,
  // which makes ten rows in all.
  static constexpr std::array<Pass, 4> Interlaced = {{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
  static constexpr std::array<Pass, 1> Progressive = {{{0, 1}}};
  const std::span<const Pass> passes =
      gif->Image.Interlace ? std::span<const Pass>(Interlaced) : std::span<const Pass>(Progressive);
  // The size is computed in size_t so that a large width times height does not wrap in 32 bits;
  // 70000 x 70000 alone is 4.9 billion.
  pixels.resize(size_t{width} * height);
  for (const Pass& pass : passes) {
    for (uint32_t y = pass.first; y < height; y += pass.step) {
      uint8_t* const row = pixels.data() + size_t{y} * width;
      if (DGifGetLine(gif, row, static_cast<int>(width)) != GIF_OK) return false;
    }
  }
  return true;
}

}  // namespace

// Only the first image is read: it is the picture, and giflib's DGifSlurp would allocate and
// decode every frame whole, whatever size the descriptors claim.
Result<DecodedGif> DecodeGif(std::span<const uint8_t> bytes) {
  DecodedGif result;
  MemoryReader reader{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
  if (gif == nullptr) return Error{"not a GIF: " + GifError(error)};
  // Frees giflib's state on every return below, whether an error or the result.
  const std::unique_ptr<GifFileType, void (*)(GifFileType*)> closer(
      gif, [](GifFileType* g) { DGifCloseFile(g, nullptr); });
  // gif->Error stays 0 when the records ended, or held something else, before any image; that case
  // gets its own message.
  if (!ReadToFirstImage(gif)) {
    return Error{"cannot decode the GIF: " +
                 (gif->Error != 0 ? GifError(gif->Error) : std::string("it has no image"))};
  }
  result.width = static_cast<uint32_t>(gif->Image.Width);
  result.height = static_cast<uint32_t>(gif->Image.Height);
  // A zero side is refused before the pixel limit and before ReadRows sizes its buffer.
  if (result.width == 0 || result.height == 0) {
    return Error{"cannot decode the GIF: its image is " + std::to_string(result.width) + " x " +
                 std::to_string(result.height) + " pixels"};
  }
  if (const Status limit = CheckPixelLimit(result.width, result.height); !limit.ok()) {
    return limit.ErrorIn("cannot read the picture");
  }
  if (!ReadRows(gif, result.width, result.height, result.pixels)) {
    return Error{"cannot decode the GIF: " + GifError(gif->Error)};
  }
  // The image's local table takes precedence over the global one. Entries past 256 are dropped,
  // and the entries past colourCount stay black from the zeroed result.colours.
  const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
  if (map == nullptr) return Error{"the GIF has no colour table"};
  result.colourCount = static_cast<uint32_t>(std::min(map->ColorCount, 256));
  for (uint32_t i = 0; i < result.colourCount; ++i) {
    result.colours[3 * i] = map->Colors[i].Red;
    result.colours[3 * i + 1] = map->Colors[i].Green;
    result.colours[3 * i + 2] = map->Colors[i].Blue;
  }
  return result;
}

// Writes all 256 entries of image.colours whatever colourCount says, with 8 bits of colour
// resolution and background index 0, and one image at the origin with no local table.
Result<std::vector<uint8_t>> EncodeGif(const DecodedGif& image) {
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToMemory, &error);
  if (gif == nullptr) return Error{"cannot encode the GIF: " + GifError(error)};
  std::array<GifColorType, 256> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {image.colours[3 * i], image.colours[3 * i + 1], image.colours[3 * i + 2]};
  }
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  // true selects the GIF89a signature.
  EGifSetGifVersion(gif, true);
  const auto width = static_cast<int>(image.width);
  const auto height = static_cast<int>(image.height);
  bool written = map != nullptr && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
                 EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  // Each row is copied into a writable buffer because EGifPutLine takes a non-const pointer, while
  // image is const.
  std::vector<uint8_t> row(image.width);
  // The loop stops at the first failed line, and written then stays false.
  for (uint32_t y = 0; written && y < image.height; ++y) {
    std::copy_n(image.pixels.begin() + y * image.width, image.width, row.begin());
    written = EGifPutLine(gif, row.data(), width) == GIF_OK;
  }
  // gif->Error is read here because EGifCloseFile frees gif. The first failure's code is
  // preferred, and close's own code is the fallback.
  const int failure = gif->Error;
  // The file is closed even after a failure, which also frees giflib's state. The result fails if
  // either the writing or the close failed.
  written = EGifCloseFile(gif, &error) == GIF_OK && written;
  // The colour map is freed here on every path, failure included.
  GifFreeMapObject(map);
  if (!written) return Error{"cannot encode the GIF: " + GifError(failure != 0 ? failure : error)};
  return out;
}

}  // namespace vrk::nfo
