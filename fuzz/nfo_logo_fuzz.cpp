// Any bytes as the picture of `vrk-nfo build`: GIFs through giflib, and PNG, JPEG and whatever
// else libvips reads through libvips and the quantiser. Whatever logo stream the tool makes must
// pass its own check, or the tool would write data files that the viewer cannot show.
#include <vips/vips.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "common/data_file_format.h"
#include "data_file/data_file_check.h"
#include "picture/picture_logo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The loaders libvips marks untrusted (ImageMagick's, MATLAB's, ...) are not ours to fuzz.
  if (VIPS_INIT("nfo_logo_fuzz") != 0) std::abort();
  vips_block_untrusted_set(TRUE);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const vrk::Result<vrk::nfo::PictureLogo> logo =
      vrk::nfo::MakePictureLogo(std::span(data, size), {});
  if (!logo.ok()) return 0;
  std::vector<uint8_t> file(vrk::FontSize, 0);
  file.insert(file.end(), logo->stream.begin(), logo->stream.end());
  if (!vrk::nfo::CheckDataFile(file).empty()) std::abort();
  return 0;
}
