#include "resources/logo_decoder.h"

#include <algorithm>

namespace vrk {

bool LogoDecoder::DecodeLogo(Platform& platformToUse, uint16_t dataFileHandle,
                             std::span<uint8_t, LogoSize> output, Palette& palette) {
  platform = &platformToUse;
  fileHandle = dataFileHandle;
  if (!ReadHeader(palette) || !DecodeCodes(output)) return false;
  return platform->FileClose(fileHandle);
}

bool LogoDecoder::ReadHeader(Palette& palette) {
  if (!ReadInput(ColourTableSize)) return false;
  ConvertPalette(palette);
  if (!ReadInput(1)) return false;
  while (inputBuffer[0] == ExtensionIntroducer) {
    if (!ReadInput(2)) return false;
    // The extension's data and the terminator after it.
    if (!ReadInput(inputBuffer[1] + 1u)) return false;
    if (!ReadInput(1)) return false;
  }
  if (!ReadInput(ImageDescriptorSize)) return false;
  if (inputBuffer[DescriptorPackedField] & LocalColourTableFlag) {
    if (!ReadInput(ColourTableSize)) return false;
    ConvertPalette(palette);
  }
  return ReadInput(1);  // the code size, always 8 here
}

bool LogoDecoder::DecodeCodes(std::span<uint8_t, LogoSize> output) {
  bitBuffer = 0;
  ResetCodeWidth();
  stackCount = 0;
  bitsLeft = 0;
  blockBytesLeft = 0;
  uint32_t position = 0;
  bool afterClear = false;
  while (true) {
    if (!ReadCode()) return false;
    if (curCode == EndCode) return true;
    if (curCode == ClearCode) {
      ResetCodeWidth();
      afterClear = true;
    } else if (afterClear) {
      // The first code after a clear starts the table afresh and is always a literal.
      firstChar = oldCode = curCode;
      decodeStack[stackCount++] = curCode;
      WriteString(output, position);
      afterClear = false;
    } else {
      if (!DecodeString()) return false;
      WriteString(output, position);
      AddTableEntry();
    }
  }
}

bool LogoDecoder::ReadInput(uint32_t count) {
  const FileReadResult read = platform->FileRead(fileHandle, std::span(inputBuffer).first(count));
  // A stream cut short would go on with stale bytes: treat it as the read error it is.
  return !read.failed && read.bytesRead == count;
}

void LogoDecoder::ConvertPalette(Palette& palette) const {
  for (uint32_t i = 0; i < ColourTableSize; ++i) palette[i] = inputBuffer[i] >> 2;
}

bool LogoDecoder::ReadSubBlock() {
  if (!ReadInput(1)) return false;
  blockBytesLeft = inputBuffer[0];
  return ReadInput(blockBytesLeft);
}

bool LogoDecoder::NextDataByte(uint8_t& byte) {
  if (blockBytesLeft == 0) {
    if (!ReadSubBlock()) return false;
    inputIndex = 0;
    // The block terminator: the image data ended before its end code.
    if (blockBytesLeft == 0) return false;
  }
  byte = inputBuffer[inputIndex++];
  --blockBytesLeft;
  return true;
}

bool LogoDecoder::ReadCode() {
  curCode = bitsLeft == 0 ? 0 : bitBuffer >> (8 - bitsLeft);
  uint16_t bitsHeld = bitsLeft;
  uint16_t bitsNeeded = codeWidth - bitsLeft;
  while (true) {
    uint8_t byte = 0;
    if (!NextDataByte(byte)) return false;
    bitBuffer = byte;
    curCode += (byte & ((1u << bitsNeeded) - 1)) << bitsHeld;
    if (bitsNeeded <= 8) {
      bitsLeft = 8 - bitsNeeded;
      return true;
    }
    bitsHeld += 8;
    bitsNeeded -= 8;
  }
}

void LogoDecoder::ResetCodeWidth() {
  codeWidth = MinCodeWidth;
  maxCode = (1u << MinCodeWidth) - 1;
  nextCode = FirstTableCode;
}

bool LogoDecoder::DecodeString() {
  // The walk runs on locals: the stack is 16-bit like the counters, so the compiler would
  // otherwise store and reload them for every character.
  uint32_t count = stackCount;
  uint16_t code = curCode;
  inCode = code;
  if (inCode >= nextCode) {
    // The code being defined right now: the previous string plus its own first character.
    decodeStack[count++] = firstChar;
    code = oldCode;
  }
  if (code >= ClearCode) {
    do {
      // Only a malformed stream makes a chain longer than any row of the logo.
      if (count == DecodeStackSize - 1) return false;
      decodeStack[count++] = suffixTable[code];
      code = prefixTable[code];
    } while (code > ClearCode);
  }
  decodeStack[count++] = code;
  firstChar = curCode = code;
  stackCount = static_cast<uint16_t>(count);
  return true;
}

void LogoDecoder::WriteString(std::span<uint8_t, LogoSize> output, uint32_t& position) {
  // Output past the end of the logo is dropped; the stream is still read to its end code.
  uint32_t count = stackCount;
  const uint32_t written = std::min(count, LogoSize - position);
  uint8_t* out = output.data() + position;
  for (uint32_t i = 0; i < written; ++i) out[i] = static_cast<uint8_t>(decodeStack[--count]);
  position += written;
  stackCount = 0;
}

void LogoDecoder::AddTableEntry() {
  // A full table takes no entries until the next clear code, as every GIF decoder does.
  if (nextCode < TableSize) {
    prefixTable[nextCode] = oldCode;
    suffixTable[nextCode] = firstChar;
    ++nextCode;
    if (nextCode > maxCode && codeWidth < MaxCodeWidth) {
      ++codeWidth;
      maxCode = static_cast<uint16_t>((1u << codeWidth) - 1);
    }
  }
  oldCode = inCode;
}

}  // namespace vrk
