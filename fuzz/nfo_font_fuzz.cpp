// Any bytes as the font of `vrk-nfo build`, read from a file as the tool reads it (gzipped or not).
#include <cstdint>

#include "console_font.h"
#include "scratch_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteInput("font.psf", data, size);
  vrk::nfo::ReadConsoleFont("font.psf");
  return 0;
}
