// Any bytes as the GIF logo of `vrk-nfo build`. Whatever logo stream the tool makes must pass its
// own check, or the tool would write data files that the viewer cannot show.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "data_file_check.h"
#include "display/font.h"
#include "gif_logo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const vrk::nfo::LogoStream logo = vrk::nfo::MakeLogoStream(std::span(data, size));
  if (!logo.error.empty()) return 0;
  std::vector<uint8_t> file(vrk::FontSize, 0);
  file.insert(file.end(), logo.bytes.begin(), logo.bytes.end());
  if (!vrk::nfo::CheckDataFile(file).empty()) std::abort();
  return 0;
}
