#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace vrk::test {

// Packs LZW codes least significant bit first, each at the width the test gives it.
class CodePacker {
 public:
  void Put(uint16_t code, uint32_t width);
  // Codes at the width a GIF encoder would use: one table entry per code after the first code
  // that follows a clear, and the width grows when the next entry no longer fits.
  void PutTracked(uint16_t code);
  std::vector<uint8_t> Bytes() const;

 private:
  std::vector<uint8_t> bytes;
  uint32_t bitCount = 0;
  uint32_t nextCode = 258;
  uint32_t width = 9;
  bool afterClear = true;
};

// A logo stream: colour table, extensions, descriptor, optional local table, code size and data
// sub-blocks, put together piece by piece.
class LogoStreamBuilder {
 public:
  LogoStreamBuilder& ColourTable(std::span<const uint8_t> rgb);
  LogoStreamBuilder& GreyColourTable();
  LogoStreamBuilder& Extension(uint8_t label, std::span<const uint8_t> data);
  LogoStreamBuilder& Descriptor(uint8_t packed = 0);
  LogoStreamBuilder& CodeSize();
  // The data in sub-blocks of blockSize bytes (the last may be shorter), then the terminator.
  LogoStreamBuilder& SubBlocks(std::span<const uint8_t> data, uint32_t blockSize = 255);
  LogoStreamBuilder& Raw(std::initializer_list<uint8_t> raw);
  const std::vector<uint8_t>& Bytes() const { return bytes; }

 private:
  std::vector<uint8_t> bytes;
};

// A whole stream with a grey colour table around the given codes.
std::vector<uint8_t> SimpleStream(const CodePacker& codes, uint32_t blockSize = 255);

inline void CodePacker::Put(uint16_t code, uint32_t codeWidth) {
  for (uint32_t bit = 0; bit < codeWidth; ++bit, ++bitCount) {
    if (bitCount % 8 == 0) bytes.push_back(0);
    if (code >> bit & 1) bytes.back() |= static_cast<uint8_t>(1 << (bitCount % 8));
  }
}

inline void CodePacker::PutTracked(uint16_t code) {
  Put(code, width);
  if (code == 256) {
    nextCode = 258;
    width = 9;
    afterClear = true;
    return;
  }
  if (!afterClear && nextCode < 4096) ++nextCode;
  afterClear = false;
  if (nextCode == (1u << width) && width < 12) ++width;
}

inline std::vector<uint8_t> CodePacker::Bytes() const {
  return bytes;
}

inline LogoStreamBuilder& LogoStreamBuilder::ColourTable(std::span<const uint8_t> rgb) {
  bytes.insert(bytes.end(), rgb.begin(), rgb.end());
  return *this;
}

inline LogoStreamBuilder& LogoStreamBuilder::GreyColourTable() {
  for (uint32_t i = 0; i < 256; ++i) bytes.insert(bytes.end(), 3, static_cast<uint8_t>(i));
  return *this;
}

inline LogoStreamBuilder& LogoStreamBuilder::Extension(uint8_t label,
                                                       std::span<const uint8_t> data) {
  bytes.push_back(0x21);
  bytes.push_back(label);
  bytes.push_back(static_cast<uint8_t>(data.size()));
  bytes.insert(bytes.end(), data.begin(), data.end());
  bytes.push_back(0);
  return *this;
}

inline LogoStreamBuilder& LogoStreamBuilder::Descriptor(uint8_t packed) {
  return Raw({0x2C, 0, 0, 0, 0, 0x90, 0x01, 0xC8, 0x00, packed});
}

inline LogoStreamBuilder& LogoStreamBuilder::CodeSize() {
  return Raw({8});
}

inline LogoStreamBuilder& LogoStreamBuilder::SubBlocks(std::span<const uint8_t> data,
                                                       uint32_t blockSize) {
  for (size_t start = 0; start < data.size(); start += blockSize) {
    const size_t size = std::min<size_t>(blockSize, data.size() - start);
    bytes.push_back(static_cast<uint8_t>(size));
    bytes.insert(bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(start),
                 data.begin() + static_cast<std::ptrdiff_t>(start + size));
  }
  bytes.push_back(0);
  return *this;
}

inline LogoStreamBuilder& LogoStreamBuilder::Raw(std::initializer_list<uint8_t> raw) {
  bytes.insert(bytes.end(), raw);
  return *this;
}

inline std::vector<uint8_t> SimpleStream(const CodePacker& codes, uint32_t blockSize) {
  return LogoStreamBuilder()
      .GreyColourTable()
      .Descriptor()
      .CodeSize()
      .SubBlocks(codes.Bytes(), blockSize)
      .Raw({0x3B})
      .Bytes();
}

}  // namespace vrk::test
