/*
 * Turns a GIF into the data file's logo stream, which is the GIF without its 13-byte header. The
 * image is decoded first to enforce 400 x 200. The GIF's own bytes are kept only when the header
 * suits the viewer and CheckLogoStream finds no problem; otherwise the decoded image is re-encoded
 * by giflib.
 */
#include "picture/gif_logo.h"

#include <cstring>

#include "data_file/data_file_check.h"
#include "resources/logo_decoder.h"

namespace vrk::nfo {
namespace {

constexpr size_t GifHeaderSize = 13;  // signature and logical screen descriptor
// Packed flags at offset 10: the global-table flag plus size bits 7, which give 2^(7+1) = 256
// entries.
constexpr uint8_t GlobalTableOf256 = 0x87;

bool MeetsHeaderContract(std::span<const uint8_t> gif) {
  return gif.size() > GifHeaderSize &&
         (std::memcmp(gif.data(), "GIF87a", 6) == 0 || std::memcmp(gif.data(), "GIF89a", 6) == 0) &&
         (gif[10] & GlobalTableOf256) == GlobalTableOf256;
}

LogoStream Stream(std::span<const uint8_t> gif, bool copied) {
  LogoStream stream;
  stream.bytes.assign(gif.begin() + GifHeaderSize, gif.end());
  stream.copied = copied;
  return stream;
}

}  // namespace

Result<LogoStream> MakeLogoStream(std::span<const uint8_t> gif) {
  const Result<DecodedGif> image = DecodeGif(gif);
  if (!image.ok()) return image.Failure();
  if (image->width != LogoWidth || image->height != LogoHeight) {
    return Error{"the logo is " + std::to_string(image->width) + " x " +
                 std::to_string(image->height) + " pixels; it must be 400 x 200"};
  }
  if (MeetsHeaderContract(gif) && CheckLogoStream(gif.subspan(GifHeaderSize), 0).empty()) {
    return Stream(gif, true);
  }
  return EncodeLogoStream(*image);
}

Result<LogoStream> EncodeLogoStream(const DecodedGif& image) {
  const Result<std::vector<uint8_t>> gif = EncodeGif(image);
  if (!gif.ok()) return gif.Failure();
  return Stream(*gif, false);
}

}  // namespace vrk::nfo
