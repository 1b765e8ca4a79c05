// Any bytes as the font of `vrk-nfo build`, read from a file as the tool reads it (gzipped or not).
#include <cstdint>
#include <span>

#include "data_file/console_font.h"
#include "support/temporary_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input becomes a file in a directory of our own, so that a run never touches anyone
  // else's files.
  static const vrk::test::TemporaryDirectory directory;
  directory.Write("font.psf", std::span(data, size));
  // A refusal is as good an answer as a font: only a crash or a hang is a finding.
  static_cast<void>(vrk::nfo::ReadConsoleFont("font.psf"));
  return 0;
}
