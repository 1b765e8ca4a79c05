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

// The LZW decoder of the logo stream that follows the font in the data file. It decodes into a
// window of its own, which holds the literals' strings, then the logo, then room for a copy to
// run eight bytes past it, and copies the logo out at the end. Its tables and window are its own
// fixed storage: decoding allocates nothing.
class LogoDecoder {
 public:
  LogoDecoder();

  // Decodes into output and palette, reading through dataFileHandle, and closes the file at the
  // end code. False when a read or the close fails, or the stream cannot be decoded.
  bool DecodeLogo(Platform& platform, uint16_t dataFileHandle, std::span<uint8_t, LogoSize> output,
                  Palette& palette);

 private:
  // A table entry: the code of its string without the last character, and where the whole
  // string already stands in the window (length 0 when it cannot be copied from there). A
  // literal's string stands among the window's literals; clear and end codes have no entry.
  struct Entry {
    uint16_t length = 0;
    uint16_t prefix = 0;
    uint32_t start = 0;
  };

  // The width of the codes, as after a clear code.
  struct CodeSize {
    uint32_t width = MinCodeWidth;
    uint32_t mask = (1u << MinCodeWidth) - 1;
    uint32_t widenAt = 1u << MinCodeWidth;  // the table code that widens them
  };
  // Where decoding stands between two codes.
  struct Progress {
    uint32_t position = 0;  // in the logo
    CodeSize codeSize;
    uint32_t nextCode = FirstTableCode;
    uint32_t old = 0;
    uint32_t first = 0;
    // The length of the string of the entry that the next code makes (the string written last
    // plus one character) when that string will stand whole in the window, else 0.
    uint32_t entryLength = 0;
  };
  enum class CodeResult { Taken, End, Failed };

  bool ReadHeader(Palette& palette);
  bool DecodeCodes(std::span<uint8_t, LogoSize> output);
  // Takes any code that DecodeCodes does not take the short way: clear and end codes, the code
  // after a clear, the code being defined, a string to walk, output that reaches the logo's end.
  CodeResult TakeCode(uint32_t code, Progress& progress);
  // Makes the next table entry: the string of the code before, then stringFirst, the first
  // character of the string just written from start.
  void AddEntry(Progress& progress, uint32_t start, uint32_t stringFirst);
  // Reads count bytes into the input buffer from at on; false when the read fails or comes short.
  bool ReadInput(uint32_t count, uint32_t at = 0);
  void ConvertPalette(Palette& palette) const;
  // Reads the next data sub-block into the input buffer after its first `held` bytes; its size,
  // 0 when a read fails or the block is the terminator.
  uint32_t ReadSubBlock(uint32_t held);
  // The string of a code walked down the tables, and its first character; length 0 when it is
  // longer than the decode stack holds.
  struct Walked {
    uint32_t length = 0;
    uint32_t first = 0;
  };
  // Writes the string of code, then extra if it is a character (below 0x100), from position on,
  // as far as the logo goes.
  Walked WalkString(uint32_t code, uint32_t extra, uint32_t position);

  Platform* platform = nullptr;
  uint16_t fileHandle = 0;

  std::array<uint8_t, ColourTableSize> inputBuffer{};
  std::array<uint8_t, DecodeStackSize> decodeStack{};
  // The literals, one byte each, then the logo, then room for a copy's last eight bytes.
  static constexpr uint32_t LogoStart = ClearCode;
  std::array<uint8_t, LogoStart + LogoSize + 8> window{};
  std::array<Entry, TableSize> table{};
  std::array<uint8_t, TableSize> suffixTable{};
  // Carried from one logo to the next, as a stream that does not start with a clear code uses them.
  uint32_t oldCode = 0;
  uint32_t firstChar = 0;
};

}  // namespace vrk
