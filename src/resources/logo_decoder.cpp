#include "resources/logo_decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vrk {
namespace {

// A code is read from the four bytes that hold its first bit, as one little-endian word.
static_assert(std::endian::native == std::endian::little);

constexpr uint32_t NoExtra = 0x100;
// The next table code from a clear code until the code after it: none yet, so that the code
// after a clear, which makes no entry, always goes the general way.
constexpr uint32_t AfterClear = 0;
// Past every code: codes do not widen beyond twelve bits.
constexpr uint32_t NoWidening = TableSize + 1;
// The short way takes a string only where it ends before the logo does, whatever its length.
constexpr uint32_t ShortWayEnd = LogoSize - DecodeStackSize;

// Copies a string of length bytes (at least one) that stands earlier in the window and ends
// before `to`, eight bytes at a time. The bytes it writes past the string are overwritten by the
// strings that follow, or lie past the end of the decoded logo and are never copied out.
[[gnu::always_inline]] inline void CopyString(uint8_t* to, const uint8_t* from, uint32_t length) {
  uint32_t i = 0;
  do {
    uint64_t eight = 0;
    std::memcpy(&eight, from + i, sizeof eight);
    std::memcpy(to + i, &eight, sizeof eight);
    i += 8;
  } while (i < length);
}

}  // namespace

LogoDecoder::LogoDecoder() {
  for (uint32_t literal = 0; literal < ClearCode; ++literal) {
    window[literal] = static_cast<uint8_t>(literal);
    table[literal] = {1, 0, literal};
  }
}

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

// A full table takes no entries until the next clear code, as every GIF decoder does.
[[gnu::always_inline]] inline void LogoDecoder::AddEntry(Progress& progress, uint32_t start,
                                                         uint32_t stringFirst) {
  const uint32_t code = progress.nextCode;
  if (code == TableSize) return;
  table[code] = {static_cast<uint16_t>(progress.entryLength), static_cast<uint16_t>(progress.old),
                 LogoStart + start - (progress.entryLength - 1)};
  suffixTable[code] = static_cast<uint8_t>(stringFirst);
  progress.nextCode = code + 1;
  if (CodeSize& size = progress.codeSize; progress.nextCode == size.widenAt) {
    // Past entries 511, 1023 and 2047.
    ++size.width;
    size.mask = size.mask * 2 + 1;
    size.widenAt = size.width < MaxCodeWidth ? size.widenAt * 2 : NoWidening;
  }
}

// Every string is written straight into the window. The string of a table code is the string of
// its prefix, which the window already holds, plus one character, so an entry keeps where its
// whole string stands and decoding it is a copy, as decoding a literal is. That holds for an
// entry whose prefix is a literal or such an entry, made since the last clear code, and whose
// string was written in full. Any other code (only malformed streams make them: codes past the
// table, a table code right after a clear) walks the tables as they stand, as an LZW decoder
// always has.
//
// The loop takes the commonest codes, a literal or a copyable entry far enough from the end of
// the logo, the shortest way; TakeCode takes every other. The logo decoded so far is copied out
// at the end, whether the stream decodes or not.
bool LogoDecoder::DecodeCodes(std::span<uint8_t, LogoSize> output) {
  uint8_t* const out = window.data() + LogoStart;
  // The code stream: the input buffer holds the current data sub-block, after the bytes of the
  // one before that still have bits to read; bits are read from `bit` on, up to `bitEnd`.
  uint32_t bit = 0;
  uint32_t bitEnd = 0;
  Progress progress;
  progress.old = oldCode;
  progress.first = firstChar;
  const auto leave = [&](bool decoded) __attribute__((always_inline)) {
    std::memcpy(output.data(), out, std::min(progress.position, LogoSize));
    oldCode = progress.old;
    firstChar = progress.first;
    return decoded;
  };

  while (true) {
    while (bit + progress.codeSize.width > bitEnd) {
      // Keeps the bytes that still hold bits to read, two at most, and reads the next sub-block
      // after them.
      const uint32_t held = bitEnd / 8 - bit / 8;
      std::memmove(inputBuffer.data(), inputBuffer.data() + bit / 8, held);
      bit %= 8;
      const uint32_t size = ReadSubBlock(held);
      if (size == 0) return leave(false);
      bitEnd = (held + size) * 8;
    }
    // A code of up to 12 bits lies within the four bytes from the one that holds its first bit.
    uint32_t four = 0;
    std::memcpy(&four, inputBuffer.data() + bit / 8, sizeof four);
    const uint32_t code = (four >> bit % 8) & progress.codeSize.mask;
    bit += progress.codeSize.width;

    if (code < progress.nextCode) {
      const Entry entry = table[code];
      const uint32_t length = entry.length;
      // Copyable (1 to DecodeStackSize bytes), and sure to end before the logo does.
      if (length - 1 < DecodeStackSize && progress.position < ShortWayEnd) {
        const uint8_t* const from = window.data() + entry.start;
        const uint32_t stringFirst = from[0];
        CopyString(out + progress.position, from, length);
        AddEntry(progress, progress.position, stringFirst);
        progress.position += length;
        progress.entryLength = length + 1;
        progress.first = stringFirst;
        progress.old = code;
        continue;
      }
    }
    // A copy, so that the loop's own progress can stay in registers.
    Progress general = progress;
    const CodeResult result = TakeCode(code, general);
    progress = general;
    if (result != CodeResult::Taken) return leave(result == CodeResult::End);
  }
}

// Output past the end of the logo is dropped; the stream is still read to its end code.
[[gnu::noinline]] LogoDecoder::CodeResult LogoDecoder::TakeCode(uint32_t code, Progress& progress) {
  uint8_t* const out = window.data() + LogoStart;
  uint32_t& position = progress.position;
  if (code == EndCode) return CodeResult::End;
  if (code == ClearCode) {
    progress.codeSize = {};
    progress.nextCode = AfterClear;
    return CodeResult::Taken;
  }
  if (progress.nextCode == AfterClear) {
    // The first code after a clear starts the table afresh and is always a literal.
    progress.first = progress.old = code;
    if (position < LogoSize) out[position++] = static_cast<uint8_t>(code);
    progress.entryLength = code < ClearCode && position < LogoSize ? 2 : 0;
    progress.nextCode = FirstTableCode;
    return CodeResult::Taken;
  }

  const uint32_t start = position;
  uint32_t stringFirst = 0;
  uint32_t length = 0;  // the string's length when the output holds it whole, else 0
  if (code < ClearCode) {
    if (position < LogoSize) out[position++] = static_cast<uint8_t>(code);
    stringFirst = code;
    length = 1;
  } else if (code < progress.nextCode) {
    if (const Entry entry = table[code]; entry.length != 0) {
      // Only a malformed stream makes a chain longer than any row of the logo.
      if (entry.length > DecodeStackSize) return CodeResult::Failed;
      const uint32_t written = std::min<uint32_t>(entry.length, LogoSize - position);
      if (written != 0) CopyString(out + position, window.data() + entry.start, written);
      position += written;
      stringFirst = window[entry.start];
      length = entry.length;
    } else {
      const Walked walked = WalkString(code, NoExtra, position);
      if (walked.length == 0) return CodeResult::Failed;
      position += std::min(walked.length, LogoSize - position);
      stringFirst = walked.first;
    }
  } else {
    // The code being defined right now: the previous string plus its own first character.
    const uint32_t old = progress.old;
    const uint32_t extra = progress.first & 0xFF;
    uint32_t total = 0;
    if (old < ClearCode) {
      if (position < LogoSize) out[position++] = static_cast<uint8_t>(old);
      if (position < LogoSize) out[position++] = static_cast<uint8_t>(extra);
      stringFirst = old;
      total = 2;
    } else if (const Entry entry = table[old]; old < progress.nextCode && entry.length != 0) {
      total = entry.length + 1u;
      if (total > DecodeStackSize) return CodeResult::Failed;
      const uint32_t written = std::min<uint32_t>(entry.length, LogoSize - position);
      if (written != 0) CopyString(out + position, window.data() + entry.start, written);
      position += written;
      if (position < LogoSize) out[position++] = static_cast<uint8_t>(extra);
      stringFirst = window[entry.start];
    } else {
      const Walked walked = WalkString(old, extra, position);
      if (walked.length == 0) return CodeResult::Failed;
      position += std::min(walked.length, LogoSize - position);
      stringFirst = walked.first;
      total = walked.length;
    }
    // It is for good the string of the entry made below when that entry can be copied.
    if (code == progress.nextCode && progress.entryLength != 0) length = total;
  }

  AddEntry(progress, start, stringFirst);
  progress.entryLength = length != 0 && position < LogoSize ? length + 1 : 0;
  progress.first = stringFirst;
  progress.old = code;
  return CodeResult::Taken;
}

LogoDecoder::Walked LogoDecoder::WalkString(uint32_t code, uint32_t extra, uint32_t position) {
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
  for (uint32_t i = 0; i < written; ++i) window[LogoStart + position + i] = decodeStack[--count];
  return walked;
}

bool LogoDecoder::ReadInput(uint32_t count, uint32_t at) {
  const FileReadResult read =
      platform->FileRead(fileHandle, std::span(inputBuffer).subspan(at, count));
  // A stream cut short would go on with stale bytes: treat it as the read error it is.
  return !read.failed && read.bytesRead == count;
}

void LogoDecoder::ConvertPalette(Palette& palette) const {
  for (uint32_t i = 0; i < ColourTableSize; ++i) palette[i] = inputBuffer[i] >> 2;
}

uint32_t LogoDecoder::ReadSubBlock(uint32_t held) {
  if (!ReadInput(1, held)) return 0;
  const uint32_t size = inputBuffer[held];
  // The block terminator: the image data ended before its end code.
  if (size == 0 || !ReadInput(size, held)) return 0;
  return size;
}

}  // namespace vrk
