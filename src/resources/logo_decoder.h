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
  bool ReadHeader(Palette& palette);
  bool DecodeCodes(std::span<uint8_t, LogoSize> output);
  bool ReadInput(uint32_t count);
  void ConvertPalette(Palette& palette) const;
  bool ReadSubBlock();
  bool NextDataByte(uint8_t& byte);
  bool ReadCode();
  void ResetCodeWidth();
  bool DecodeString();
  void WriteString(std::span<uint8_t, LogoSize> output, uint32_t& position);
  void AddTableEntry();

  Platform* platform = nullptr;
  uint16_t fileHandle = 0;

  std::array<uint8_t, ColourTableSize> inputBuffer{};
  uint16_t inputIndex = 0;
  std::array<uint16_t, DecodeStackSize> decodeStack{};
  std::array<uint16_t, TableSize> prefixTable{};
  std::array<uint16_t, TableSize> suffixTable{};
  uint16_t nextCode = 0;
  uint16_t codeWidth = 0;
  uint16_t maxCode = 0;
  uint16_t stackCount = 0;
  uint16_t bitsLeft = 0;
  uint16_t blockBytesLeft = 0;
  uint16_t firstChar = 0;
  uint16_t curCode = 0;
  uint16_t oldCode = 0;
  uint16_t inCode = 0;
  uint16_t bitBuffer = 0;
};

}  // namespace vrk
