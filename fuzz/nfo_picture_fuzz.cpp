// Any bytes as the picture of `vrk-nfo build`, read and nothing more: format detection, the
// allowed readers, the GIF record reader, the pixel limit, orientation and colour management, and
// the resize to the logo; no quantising. The input is refused with a message, or gives a picture
// within the pixel limit and of the logo's size.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "picture/gif_codec.h"
#include "picture/picture.h"
#include "picture/pixel_limit.h"
#include "resources/logo_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  // giflib refuses anything but a GIF at its first bytes.
  const vrk::Result<vrk::nfo::DecodedGif> gif = vrk::nfo::DecodeGif(bytes);
  if (gif.ok() && (uint64_t{gif->width} * gif->height > vrk::nfo::MaxPicturePixels ||
                   gif->pixels.size() != size_t{gif->width} * gif->height)) {
    std::abort();
  }
  const vrk::Result<vrk::nfo::Picture> picture =
      vrk::nfo::LoadPicture(bytes, vrk::nfo::Fit::contain, {});
  if (!picture.ok()) return 0;
  if (uint64_t{picture->sourceWidth} * picture->sourceHeight > vrk::nfo::MaxPicturePixels ||
      picture->rgb.size() != size_t{vrk::LogoSize} * 3) {
    std::abort();
  }
  return 0;
}
