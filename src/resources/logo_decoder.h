#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "display/palette.h"
#include "platform/platform.h"
#include "resources/logo_stream.h"

namespace vrk {

inline constexpr uint32_t LogoWidth = 400;
inline constexpr uint32_t LogoHeight = 200;
inline constexpr uint32_t LogoSize = LogoWidth * LogoHeight;

// The LZW decoder of the logo stream that follows the font in the data file. Its tables are its
// own fixed storage: decoding allocates nothing.
class LogoDecoder {
 public:
  // Decodes into output and palette, reading through dataFileHandle, and closes the file at the
  // end code. False when a read or the close fails, or the stream cannot be decoded.
  bool DecodeLogo(Platform& platform, uint16_t dataFileHandle, std::span<uint8_t, LogoSize> output,
                  Palette& palette);

 private:
  // A table entry: the code of its string without the last character, and where the whole
  // string already stands in the output (length 1 when it cannot be copied from there).
  struct Entry {
    uint32_t start = 0;
    uint16_t length = 0;
    uint16_t prefix = 0;
  };

  bool ReadHeader(Palette& palette);
  bool DecodeCodes(std::span<uint8_t, LogoSize> output);
  bool ReadInput(uint32_t count);
  void ConvertPalette(Palette& palette) const;
  // The size of the next data sub-block, read into the input buffer; 0 when the read fails or
  // the block is the terminator.
  uint32_t ReadSubBlock();
  // The string of a code walked down the tables, and its first character; length 0 when it is
  // longer than the decode stack holds.
  struct Walked {
    uint32_t length = 0;
    uint32_t first = 0;
  };
  // Writes the string of code, then extra if it is a character (below 0x100), from position on,
  // as far as the output goes.
  Walked WalkString(uint32_t code, uint32_t extra, std::span<uint8_t, LogoSize> output,
                    uint32_t position);

  Platform* platform = nullptr;
  uint16_t fileHandle = 0;

  std::array<uint8_t, ColourTableSize> inputBuffer{};
  std::array<uint8_t, DecodeStackSize> decodeStack{};
  std::array<Entry, TableSize> table{};
  std::array<uint8_t, TableSize> suffixTable{};
  // Carried from one logo to the next, as a stream that does not start with a clear code uses them.
  uint32_t oldCode = 0;
  uint32_t firstChar = 0;
};

}  // namespace vrk
