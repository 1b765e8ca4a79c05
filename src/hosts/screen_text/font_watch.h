#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/data_file_format.h"

namespace vrk::machine {
class Pc;
}

namespace vrk::hosts {

// Learns the font the program draws its text in, the way a resident screen reader would: by
// watching what it reads through DOS. The font is the first FontSize bytes of the first file the
// program opens and reads that far (its data file), each byte stored XOR FontKey.
class FontWatch {
 public:
  // Hooks the DOS services of `pc` from now on.
  void Watch(machine::Pc& pc);

  // None until the program has read its font.
  const std::optional<FontBytes>& Font() const { return font; }

 private:
  std::optional<uint16_t> handle;  // of the file being read
  std::vector<uint8_t> bytes;
  std::optional<FontBytes> font;
};

}  // namespace vrk::hosts
