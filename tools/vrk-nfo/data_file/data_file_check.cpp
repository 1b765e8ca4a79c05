/*
 * Finds what keeps the viewer from showing a data file as meant: a font of FontSize bytes followed
 * by a logo stream. CheckDataFile makes sure the font is all there and hands the rest to
 * CheckLogoStream, which runs a StreamWalk. WalkHeader takes the colour table, any extensions, the
 * image descriptor and the code size. Only when all of these are there does WalkCodes count the
 * LZW output, drawing bits through ReadCode and bytes through NextDataByte. A problem with an
 * empty readOn ends the walk. The others are noted, and the walk goes on.
 */
#include "data_file/data_file_check.h"

#include <array>
#include <optional>

#include "common/data_file_format.h"
#include "resources/logo_decoder.h"
#include "resources/logo_stream.h"

namespace vrk::nfo {
namespace {

std::string Number(uint64_t value) {
  return std::to_string(value);
}

// Reads the stream piece by piece as the viewer does, noting problems at their offsets.
class StreamWalk {
 public:
  // startOffset turns positions in the stream into offsets in the data file.
  StreamWalk(std::span<const uint8_t> stream, uint64_t startOffset)
      : stream(stream), startOffset(startOffset) {}

  std::vector<Problem> Run() {
    if (WalkHeader()) WalkCodes();
    return problems;
  }

 private:
  uint64_t Offset() const { return startOffset + position; }
  void Report(uint64_t offset, std::string message, std::string readOn = {}) {
    problems.push_back({offset, std::move(message), std::move(readOn)});
  }

  // The next count bytes, or nothing when the file ends first.
  std::optional<std::span<const uint8_t>> Take(size_t count, const char* what) {
    // position never passes the end, so the subtraction cannot wrap. With 5 bytes left and a count
    // of 10, the message says "(5 of 10 bytes)".
    if (stream.size() - position < count) {
      Report(Offset(), std::string("the file ends inside ") + what + " (" +
                           Number(stream.size() - position) + " of " + Number(count) + " bytes)");
      position = stream.size();
      return std::nullopt;
    }
    const std::span<const uint8_t> piece = stream.subspan(position, count);
    position += count;
    return piece;
  }

  bool WalkHeader() {
    if (!Take(ColourTableSize, "the colour table")) return false;
    std::optional<std::span<const uint8_t>> introducer = Take(1, "the block introducer");
    // Any byte other than the extension introducer is taken as the start of the image descriptor;
    // its value is not checked.
    while (introducer && (*introducer)[0] == ExtensionIntroducer) {
      if (!WalkExtension()) return false;
      introducer = Take(1, "the block introducer");
    }
    if (!introducer) return false;
    const uint64_t descriptorOffset = Offset();
    const auto descriptor = Take(ImageDescriptorSize, "the image descriptor");
    if (!descriptor) return false;
    const auto& d = *descriptor;
    // Bytes 4 to 7 of the descriptor hold the width and height, little-endian.
    const uint32_t width = d[4] | d[5] << 8;
    const uint32_t height = d[6] | d[7] << 8;
    if (width != LogoWidth || height != LogoHeight) {
      Report(descriptorOffset,
             "the image is " + Number(width) + " x " + Number(height) + "; the logo must be " +
                 Number(LogoWidth) + " x " + Number(LogoHeight),
             "it lays the pixels out as the logo's rows all the same");
    }
    const uint8_t packed = d[DescriptorPackedField];
    if (packed & InterlaceFlag) {
      Report(descriptorOffset + 8, "the image is interlaced",
             "it shows the rows in the order they are stored");
    }
    if (packed & LocalColourTableFlag) {
      // The low three bits n give 2 << n entries: 5 gives 64, and only 7 gives 256.
      if ((packed & 7) != 7) {
        Report(descriptorOffset + 8,
               "the local colour table has " + Number(2u << (packed & 7)) +
                   " entries; the viewer reads 256",
               "it reads 256 entries' bytes all the same");
      }
      if (!Take(ColourTableSize, "the local colour table")) return false;
    }
    const uint64_t codeSizeOffset = Offset();
    const auto codeSize = Take(1, "the code size");
    if (!codeSize) return false;
    if ((*codeSize)[0] != LzwCodeSize) {
      Report(codeSizeOffset,
             "the LZW code size is " + Number((*codeSize)[0]) + "; the viewer needs 8",
             "it decodes with 8 all the same");
    }
    return true;
  }

  bool WalkExtension() {
    // One byte back, so the offset points at the introducer that WalkHeader already took.
    const uint64_t start = Offset() - 1;
    const auto head = Take(2, "an extension");
    if (!head) return false;
    // The viewer skips the first sub-block and its terminator; anything more is read as image.
    uint32_t subBlocks = 0;
    uint8_t size = (*head)[1];
    // Counts sub-blocks up to the zero terminator. Zero sub-blocks is reported, just like two.
    while (size != 0) {
      ++subBlocks;
      if (!Take(size, "an extension")) return false;
      const auto next = Take(1, "an extension");
      if (!next) return false;
      size = (*next)[0];
    }
    if (subBlocks != 1) {
      Report(start,
             "the extension has " + Number(subBlocks) + " sub-blocks; the viewer reads exactly one",
             "it reads the bytes after the first as image data");
    }
    return true;
  }

  // The next data byte across sub-blocks; the offset of the last one taken is kept.
  std::optional<uint8_t> NextDataByte() {
    if (blockBytesLeft == 0) {
      const auto size = Take(1, "the image data");
      if (!size) return std::nullopt;
      // A zero size is the terminator of the image data, so the end code never came.
      if ((*size)[0] == 0) {
        Report(Offset() - 1, "the image data ends before its end code");
        return std::nullopt;
      }
      blockBytesLeft = (*size)[0];
      // The viewer reads a sub-block whole, so all of it must be there, even past the end code.
      if (stream.size() - position < blockBytesLeft) {
        // The offset given is the end of the file, not the start of the sub-block.
        Report(startOffset + stream.size(), "the file ends inside a data sub-block (" +
                                                Number(stream.size() - position) + " of " +
                                                Number(blockBytesLeft) + " bytes)");
        return std::nullopt;
      }
    }
    --blockBytesLeft;
    byteOffset = Offset();
    return stream[position++];
  }

  // Codes are packed least significant bit first. With 3 bits left of 0xA5, 0xA5 >> 5 gives 0b101
  // as the code's low bits, and the next byte supplies the rest. codeOffset is the byte that holds
  // the code's first bit.
  std::optional<uint16_t> ReadCode() {
    uint32_t code = 0;
    uint32_t held = 0;
    codeOffset = std::nullopt;
    while (held < codeWidth) {
      if (bitsLeft == 0) {
        const std::optional<uint8_t> byte = NextDataByte();
        if (!byte) return std::nullopt;
        bitBuffer = *byte;
        bitsLeft = 8;
      }
      if (!codeOffset) codeOffset = byteOffset;
      const uint32_t take = std::min(bitsLeft, codeWidth - held);
      code |= (bitBuffer >> (8 - bitsLeft) & ((1u << take) - 1)) << held;
      bitsLeft -= take;
      held += take;
    }
    return static_cast<uint16_t>(code);
  }

  void WalkCodes() {
    // Only string lengths are tracked, not pixels. That is enough to count the output and to catch
    // strings too long for the decoder.
    std::array<uint32_t, TableSize> length{};  // of each entry's string
    uint32_t nextCode = FirstTableCode;
    uint64_t output = 0;
    uint32_t previousLength = 0;
    bool afterClear = false;
    bool first = true;
    while (true) {
      const std::optional<uint16_t> code = ReadCode();
      if (!code) return;
      if (first && *code != ClearCode) {
        Report(*codeOffset, "the image data does not start with a clear code",
               "it decodes with its tables as they stand");
      }
      first = false;
      if (*code == EndCode) break;
      if (*code == ClearCode) {
        codeWidth = MinCodeWidth;
        nextCode = FirstTableCode;
        afterClear = true;
        continue;
      }
      // The table holds nothing new right after a clear code, so the code must be a literal.
      if (afterClear && *code > 255) {
        Report(*codeOffset, "code " + Number(*code) + " after a clear code is not a literal");
        return;
      }
      uint32_t stringLength = 1;
      // A literal gives 1 and a table code gives its entry's length. A code equal to nextCode
      // gives the previous length plus one, so after a string of 3 it gives 4. Codes past nextCode
      // are reported below.
      if (*code > EndCode && *code < nextCode)
        stringLength = length[*code];
      else if (*code >= nextCode && !afterClear)
        stringLength = previousLength + 1;
      if (*code > nextCode && !afterClear) {
        Report(*codeOffset, "code " + Number(*code) + " refers to no table entry (the next is " +
                                Number(nextCode) + ")");
        return;
      }
      if (stringLength > DecodeStackSize) {
        Report(*codeOffset,
               "a string of " + Number(stringLength) + " pixels overflows the decoder");
        return;
      }
      // Each new entry is the previous string plus one pixel. The width grows when nextCode
      // reaches a power of two, so at width 9, nextCode 512 moves it to 10.
      if (!afterClear && nextCode < TableSize) {
        length[nextCode++] = previousLength + 1;
        if (nextCode == (1u << codeWidth) && codeWidth < MaxCodeWidth) ++codeWidth;
      }
      afterClear = false;
      previousLength = stringLength;
      output += stringLength;
    }
    // This runs only after the end code; the offset given is that code's.
    if (output != LogoSize) {
      Report(*codeOffset,
             "the image data decodes to " + Number(output) + " pixels; the logo has " +
                 Number(LogoSize),
             output > LogoSize ? "it drops the pixels past the logo's end"
                               : "it leaves the rest of the logo as it was");
    }
  }

  std::span<const uint8_t> stream;
  uint64_t startOffset;
  size_t position = 0;
  std::vector<Problem> problems;
  // blockBytesLeft counts what remains of the current sub-block; bitBuffer and bitsLeft hold the
  // unread bits of the current byte.
  uint32_t blockBytesLeft = 0;
  uint32_t bitsLeft = 0;
  uint32_t bitBuffer = 0;
  uint32_t codeWidth = MinCodeWidth;
  uint64_t byteOffset = 0;
  std::optional<uint64_t> codeOffset;
};

}  // namespace

std::vector<Problem> CheckLogoStream(std::span<const uint8_t> stream, uint64_t startOffset) {
  return StreamWalk(stream, startOffset).Run();
}

std::vector<Problem> CheckDataFile(std::span<const uint8_t> file) {
  // The font is cut short: a single problem at the end of the file, with an empty readOn.
  if (file.size() < FontSize) {
    return {{file.size(), "the file ends inside the font (" + Number(file.size()) + " of " +
                              Number(FontSize) + " bytes)"}};
  }
  return CheckLogoStream(file.subspan(FontSize), FontSize);
}

}  // namespace vrk::nfo
