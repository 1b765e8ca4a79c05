#include "resources/logo_decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vrk {
namespace {

// The code stream is read eight bytes at a time into the low end of a 64-bit word.
static_assert(std::endian::native == std::endian::little);

constexpr uint32_t NoExtra = 0x100;
// The next table code from a clear code until the code after it: one short of the first.
constexpr uint32_t AfterClear = FirstTableCode - 1;

// Copies a string of length bytes (at least one) that stands earlier in the output and ends
// before `to`: eight bytes at a time, the last step overlapping the one before, and never a byte
// past the string, since what follows it in the output may have to keep its contents.
[[gnu::always_inline]] inline void CopyString(uint8_t* to, const uint8_t* from, uint32_t length) {
  if (length < 4) {
    to[0] = from[0];
    to[length / 2] = from[length / 2];
    to[length - 1] = from[length - 1];
  } else if (length <= 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + length - 4, from + length - 4, 4);
  } else {
    for (uint32_t i = 0; i + 8 < length; i += 8) std::memcpy(to + i, from + i, 8);
    std::memcpy(to + length - 8, from + length - 8, 8);
  }
}

}  // namespace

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

// Every string is written straight into the output. The string of a table code is the string of
// its prefix, which the output already holds, plus one character, so an entry keeps where its
// whole string stands and decoding it is a copy. That holds for an entry whose prefix is a literal
// or such an entry, made since the last clear code, and whose string was written in full. Any
// other code (only malformed streams make them: codes past the table, a table code right after a
// clear) walks the tables as they stand, as an LZW decoder always has.
bool LogoDecoder::DecodeCodes(std::span<uint8_t, LogoSize> output) {
  uint8_t* const out = output.data();
  uint32_t position = 0;
  // The code stream: bits not yet used, and the rest of the current data sub-block.
  uint64_t bits = 0;
  uint32_t bitCount = 0;
  const uint8_t* next = inputBuffer.data();
  uint32_t blockLeft = 0;
  uint32_t codeWidth = MinCodeWidth;
  uint32_t nextCode = FirstTableCode;
  uint32_t old = oldCode;
  uint32_t first = firstChar;
  // The length of the string written last while it is for good the string of the code read
  // last (old) and the output has room after it, else 0: the string of the next entry is that
  // string plus the first character written next.
  uint32_t lastLength = 0;
  const auto leave = [&](bool decoded) {
    oldCode = old;
    firstChar = first;
    return decoded;
  };
  // A full table takes no entries until the next clear code, as every GIF decoder does.
  const auto addEntry = [&](uint32_t start, uint32_t stringFirst) __attribute__((always_inline)) {
    if (nextCode < TableSize) {
      table[nextCode] = {start - lastLength, static_cast<uint16_t>(lastLength + 1),
                         static_cast<uint16_t>(old)};
      suffixTable[nextCode] = static_cast<uint8_t>(stringFirst);
      ++nextCode;
      // Past entries 511, 1023 and 2047.
      if ((nextCode & (nextCode - 1)) == 0 && codeWidth < MaxCodeWidth) ++codeWidth;
    }
  };

  while (true) {
    while (bitCount < codeWidth) {
      if (blockLeft == 0) {
        blockLeft = ReadSubBlock();
        if (blockLeft == 0) return leave(false);
        next = inputBuffer.data();
      }
      if (blockLeft >= 8) {
        // Takes the whole bytes that fit; the bits of a byte that only partly fits are set
        // again, to the same values, when that byte is taken.
        uint64_t word = 0;
        std::memcpy(&word, next, sizeof word);
        bits |= word << bitCount;
        const uint32_t taken = (63 - bitCount) / 8;
        next += taken;
        blockLeft -= taken;
        bitCount += taken * 8;
      } else {
        bits |= uint64_t{*next++} << bitCount;
        --blockLeft;
        bitCount += 8;
      }
    }
    const uint32_t code = static_cast<uint32_t>(bits) & ((1u << codeWidth) - 1);
    bits >>= codeWidth;
    bitCount -= codeWidth;

    // Literals, the commonest codes of busy pictures, go the shortest way.
    if (code < ClearCode && nextCode != AfterClear) {
      const uint32_t start = position;
      if (position < LogoSize) out[position++] = static_cast<uint8_t>(code);
      addEntry(start, code);
      lastLength = position < LogoSize ? 1 : 0;
      first = old = code;
      continue;
    }
    if (code == EndCode) return leave(true);
    if (code == ClearCode) {
      codeWidth = MinCodeWidth;
      nextCode = AfterClear;
      continue;
    }
    if (nextCode == AfterClear) {
      // The first code after a clear starts the table afresh and is always a literal.
      first = old = code;
      if (position < LogoSize) out[position++] = static_cast<uint8_t>(code);
      lastLength = code < ClearCode && position < LogoSize ? 1 : 0;
      nextCode = FirstTableCode;
      continue;
    }

    // Output past the end of the logo is dropped; the stream is still read to its end code.
    const uint32_t start = position;
    uint32_t stringFirst = 0;
    uint32_t length = 0;  // becomes lastLength
    if (code < nextCode) {
      if (const Entry entry = table[code]; entry.length > 1) {
        // Only a malformed stream makes a chain longer than any row of the logo.
        if (entry.length > DecodeStackSize) return leave(false);
        const uint32_t written = std::min<uint32_t>(entry.length, LogoSize - position);
        if (written != 0) CopyString(out + position, out + entry.start, written);
        position += written;
        stringFirst = out[entry.start];
        length = entry.length;
      } else {
        const Walked walked = WalkString(code, NoExtra, output, position);
        if (walked.length == 0) return leave(false);
        position += std::min(walked.length, LogoSize - position);
        stringFirst = walked.first;
      }
    } else {
      // The code being defined right now: the previous string plus its own first character.
      const uint32_t extra = first & 0xFF;
      uint32_t total = 0;
      if (old < ClearCode) {
        if (position < LogoSize) out[position++] = static_cast<uint8_t>(old);
        if (position < LogoSize) out[position++] = static_cast<uint8_t>(extra);
        stringFirst = old;
        total = 2;
      } else if (const Entry entry = table[old]; old < nextCode && entry.length > 1) {
        total = entry.length + 1u;
        if (total > DecodeStackSize) return leave(false);
        const uint32_t written = std::min<uint32_t>(entry.length, LogoSize - position);
        if (written != 0) CopyString(out + position, out + entry.start, written);
        position += written;
        if (position < LogoSize) out[position++] = static_cast<uint8_t>(extra);
        stringFirst = out[entry.start];
      } else {
        const Walked walked = WalkString(old, extra, output, position);
        if (walked.length == 0) return leave(false);
        position += std::min(walked.length, LogoSize - position);
        stringFirst = walked.first;
        total = walked.length;
      }
      // It is for good the string of the entry made below when that entry can be copied.
      if (code == nextCode && lastLength != 0) {
        length = total;
      }
    }

    addEntry(start, stringFirst);
    lastLength = position < LogoSize ? length : 0;
    first = stringFirst;
    old = code;
  }
}

LogoDecoder::Walked LogoDecoder::WalkString(uint32_t code, uint32_t extra,
                                            std::span<uint8_t, LogoSize> output,
                                            uint32_t position) {
  // The stack holds the string last character first.
  uint32_t count = 0;
  if (extra != NoExtra) decodeStack[count++] = static_cast<uint8_t>(extra);
  if (code >= ClearCode) {
    do {
      if (count == DecodeStackSize - 1) return {};
      decodeStack[count++] = suffixTable[code];
      code = table[code].prefix;
    } while (code > ClearCode);
  }
  decodeStack[count++] = static_cast<uint8_t>(code);
  const Walked walked{count, code};
  const uint32_t written = std::min(count, LogoSize - position);
  for (uint32_t i = 0; i < written; ++i) output[position + i] = decodeStack[--count];
  return walked;
}

bool LogoDecoder::ReadInput(uint32_t count) {
  const FileReadResult read = platform->FileRead(fileHandle, std::span(inputBuffer).first(count));
  // A stream cut short would go on with stale bytes: treat it as the read error it is.
  return !read.failed && read.bytesRead == count;
}

void LogoDecoder::ConvertPalette(Palette& palette) const {
  for (uint32_t i = 0; i < ColourTableSize; ++i) palette[i] = inputBuffer[i] >> 2;
}

uint32_t LogoDecoder::ReadSubBlock() {
  if (!ReadInput(1)) return 0;
  const uint32_t size = inputBuffer[0];
  // The block terminator: the image data ended before its end code.
  if (size == 0 || !ReadInput(size)) return 0;
  return size;
}

}  // namespace vrk
