#include "resources/logo_decoder.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <vector>

#include "data_file_fixture.h"
#include "logo_stream_builder.h"

namespace vrk::test {
namespace {

using LogoDecoderTest = DataFileFixture;

std::vector<uint8_t> Bytes(std::span<const uint8_t> span) {
  return {span.begin(), span.end()};
}

// Clear, then each literal of the pixels as its own code.
CodePacker Literals(std::span<const uint8_t> pixels) {
  CodePacker codes;
  codes.PutTracked(256);
  for (const uint8_t pixel : pixels) codes.PutTracked(pixel);
  codes.PutTracked(257);
  return codes;
}

// The plain LZW decoder that DecodeLogo must agree with in everything it decides: every code
// walked down the tables onto a stack, the code stream taken a byte at a time from sub-blocks
// that are read when a byte is needed. Like the viewer's, it keeps OldCode and FirstChar from
// one logo to the next.
class StackDecoder {
 public:
  // data is what follows the code-size byte; reads counts the DOS reads of sub-blocks.
  bool Decode(std::span<const uint8_t> data, std::span<uint8_t> logo, uint32_t& reads) {
    size_t at = 0;
    uint32_t blockLeft = 0;
    uint32_t bitBuffer = 0;
    uint32_t bitsLeft = 0;
    const auto nextByte = [&](uint32_t& byte) {
      if (blockLeft == 0) {
        ++reads;
        blockLeft = data[at++];
        if (blockLeft == 0) return false;
        ++reads;
      }
      byte = data[at++];
      --blockLeft;
      return true;
    };
    uint32_t width = 9;
    uint32_t nextCode = 258;
    uint32_t position = 0;
    bool afterClear = false;
    while (true) {
      uint32_t code = bitsLeft == 0 ? 0 : bitBuffer >> (8 - bitsLeft);
      for (uint32_t held = bitsLeft, needed = width - bitsLeft;; held += 8, needed -= 8) {
        if (!nextByte(bitBuffer)) return false;
        code += (bitBuffer & ((1u << std::min(needed, 8u)) - 1)) << held;
        if (needed <= 8) {
          bitsLeft = 8 - needed;
          break;
        }
      }
      if (code == 257) return true;
      std::vector<uint16_t> stack;
      if (code == 256) {
        width = 9;
        nextCode = 258;
        afterClear = true;
        continue;
      }
      if (afterClear) {
        firstChar = oldCode = static_cast<uint16_t>(code);
        stack.push_back(static_cast<uint16_t>(code));
        afterClear = false;
      } else {
        const auto inCode = static_cast<uint16_t>(code);
        if (code >= nextCode) {
          stack.push_back(firstChar);
          code = oldCode;
        }
        if (code >= 256) {
          do {
            if (stack.size() == 639) return false;
            stack.push_back(suffix[code]);
            code = prefix[code];
          } while (code > 256);
        }
        stack.push_back(static_cast<uint16_t>(code));
        firstChar = static_cast<uint16_t>(code);
        if (nextCode < 4096) {
          prefix[nextCode] = oldCode;
          suffix[nextCode] = firstChar;
          ++nextCode;
          if (nextCode == (1u << width) && width < 12) ++width;
        }
        oldCode = inCode;
      }
      while (!stack.empty()) {
        if (position < logo.size()) logo[position++] = static_cast<uint8_t>(stack.back());
        stack.pop_back();
      }
    }
  }

 private:
  std::array<uint16_t, 4096> prefix{};
  std::array<uint16_t, 4096> suffix{};
  uint16_t oldCode = 0;
  uint16_t firstChar = 0;
};

// Random codes of every kind, each at the width the decoder reads it: literals, table codes
// (often the latest, whose strings are the longest), the code being defined, codes past the
// table, clear codes, runs long enough to fill the table, and mostly an end code. Streams that
// define many codes as they go decode past the end of the logo.
CodePacker RandomCodes(std::mt19937& random) {
  CodePacker codes;
  uint32_t nextCode = 258;
  uint32_t width = 9;
  bool afterClear = false;
  const auto put = [&](uint32_t code) {
    codes.Put(static_cast<uint16_t>(code), width);
    if (code == 256) {
      nextCode = 258;
      width = 9;
      afterClear = true;
    } else if (afterClear) {
      afterClear = false;
    } else if (nextCode < 4096) {
      ++nextCode;
      if (nextCode == (1u << width) && width < 12) ++width;
    }
  };
  const auto pick = [&](uint32_t low, uint32_t high) {
    return std::uniform_int_distribution<uint32_t>(low, high)(random);
  };
  if (pick(0, 9) != 0) put(256);
  const uint32_t count = pick(1, 6000);
  const uint32_t defining = pick(0, 3) == 0 ? 150 : 20;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t kind = pick(0, 199);
    if (kind == 0 || (defining > 100 && nextCode > 600)) {
      put(256);
    } else if (kind < 3) {
      put(pick(std::min(nextCode, 4095u), 4095));
    } else if (kind < defining && nextCode < 4096) {
      put(nextCode);
    } else if (kind < 100 || nextCode == 258) {
      put(pick(0, 255));
    } else if (kind < 150) {
      put(pick(std::max(258u, nextCode - 8), nextCode - 1));
    } else {
      put(pick(258, nextCode - 1));
    }
  }
  if (pick(0, 9) != 0) put(257);
  return codes;
}

TEST_F(LogoDecoderTest, DecodesTheExampleAndClosesTheFile) {
  CodePacker codes;
  codes.Put(256, 9);
  codes.Put(65, 9);
  codes.Put(258, 9);
  codes.Put(257, 9);
  WriteDataFile(SimpleStream(codes), 0);
  ASSERT_TRUE(Decode());
  EXPECT_EQ(Bytes(Logo().first(4)), (std::vector<uint8_t>{65, 65, 65, 0xEE}));
  EXPECT_TRUE(platform->FileRead(dataFile.handle, Logo().first(1)).failed);
}

TEST_F(LogoDecoderTest, ConvertsEightBitColoursToSixBits) {
  std::vector<uint8_t> table(768, 0);
  table[0] = 0xFF;
  table[1] = 0x04;
  table[2] = 0x03;
  table[767] = 0x80;
  const std::vector<uint8_t> pixels = {1, 2};
  WriteDataFile(LogoStreamBuilder()
                    .ColourTable(table)
                    .Descriptor()
                    .CodeSize()
                    .SubBlocks(Literals(pixels).Bytes())
                    .Bytes(),
                0);
  ASSERT_TRUE(Decode());
  EXPECT_EQ(palette[0], 63);
  EXPECT_EQ(palette[1], 1);
  EXPECT_EQ(palette[2], 0);
  EXPECT_EQ(palette[767], 32);
}

// Each case puts something different between the colour table and the image data; the pixels
// decode right only when the walk lands on the first sub-block.
TEST_F(LogoDecoderTest, WalksExtensionsDescriptorAndLocalTableToTheImageData) {
  const std::vector<uint8_t> pixels = {7, 8, 9, 10};
  const std::vector<uint8_t> graphicControl = {0, 0, 0, 0};
  const std::vector<uint8_t> longExtension(255, 0x2C);
  std::vector<uint8_t> localTable(768, 0x40);
  struct Case {
    const char* name;
    std::vector<uint8_t> stream;
    uint8_t expectedRed;  // palette[0]
  };
  const std::vector<uint8_t> data = Literals(pixels).Bytes();
  const std::vector<Case> cases = {
      {"no extension",
       LogoStreamBuilder().GreyColourTable().Descriptor().CodeSize().SubBlocks(data).Bytes(), 0},
      {"two graphic controls",
       LogoStreamBuilder()
           .GreyColourTable()
           .Extension(0xF9, graphicControl)
           .Extension(0xF9, graphicControl)
           .Descriptor()
           .CodeSize()
           .SubBlocks(data)
           .Bytes(),
       0},
      {"255-byte extension",
       LogoStreamBuilder()
           .GreyColourTable()
           .Extension(0xFE, longExtension)
           .Descriptor()
           .CodeSize()
           .SubBlocks(data)
           .Bytes(),
       0},
      {"local colour table",
       LogoStreamBuilder()
           .GreyColourTable()
           .Descriptor(0x87)
           .ColourTable(localTable)
           .CodeSize()
           .SubBlocks(data)
           .Bytes(),
       0x10},
  };
  // Without extensions the first sub-block's size byte is at 4096 + 779.
  EXPECT_EQ(cases[0].stream[779], data.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakePc();
    WriteDataFile(c.stream, 0);
    ASSERT_TRUE(Decode());
    EXPECT_EQ(Bytes(Logo().first(4)), pixels);
    EXPECT_EQ(palette[0], c.expectedRed);
    EXPECT_EQ(palette[3 * 200], c.expectedRed == 0 ? 200 >> 2 : 0x10);
  }
}

// Literals after a clear: the n-th code after the first adds entry 257 + n, so the width grows
// after entries 511, 1023 and 2047. The widths here are written out, not worked out.
TEST_F(LogoDecoderTest, CodesWidenAfterEntries511And1023And2047AndAClearNarrowsThem) {
  CodePacker codes;
  std::vector<uint8_t> expected;
  codes.Put(256, 9);
  auto literal = [&](uint32_t width) {
    const auto value = static_cast<uint8_t>(expected.size() * 7);
    codes.Put(value, width);
    expected.push_back(value);
  };
  literal(9);                                   // the first after the clear adds nothing
  for (int i = 258; i <= 511; ++i) literal(9);  // adds 258 to 511
  for (int i = 512; i <= 1023; ++i) literal(10);
  for (int i = 1024; i <= 2047; ++i) literal(11);
  for (int i = 2048; i <= 2100; ++i) literal(12);
  codes.Put(256, 12);
  literal(9);
  literal(9);
  codes.Put(258, 9);  // the pair just made
  expected.push_back(expected[expected.size() - 2]);
  expected.push_back(expected[expected.size() - 2]);
  codes.Put(257, 9);
  WriteDataFile(SimpleStream(codes), 0);
  ASSERT_TRUE(Decode());
  EXPECT_EQ(Bytes(Logo().first(expected.size())), expected);
}

TEST_F(LogoDecoderTest, CodesStraddleSubBlocksOfAnySize) {
  std::vector<uint8_t> pixels(3000);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * i) >> 3);
  const CodePacker codes = Literals(pixels);
  for (const uint32_t blockSize : {1u, 2u, 3u, 100u, 254u, 255u}) {
    SCOPED_TRACE(blockSize);
    MakePc();
    WriteDataFile(SimpleStream(codes, blockSize), 0);
    ASSERT_TRUE(Decode());
    EXPECT_EQ(Bytes(Logo().first(pixels.size())), pixels);
  }
}

TEST_F(LogoDecoderTest, ShortLogoLeavesTheRestOfTheBufferAlone) {
  const std::vector<uint8_t> pixels = {1, 2, 3};
  WriteDataFile(SimpleStream(Literals(pixels)), 0);
  ASSERT_TRUE(Decode());
  EXPECT_EQ(Logo()[3], 0xEE);
  EXPECT_EQ(Logo()[LogoSize - 1], 0xEE);
}

TEST_F(LogoDecoderTest, OutputPastTheLogoIsDroppedAndDecodingGoesOnToTheEndCode) {
  std::vector<uint8_t> pixels(LogoSize + 500);
  std::iota(pixels.begin(), pixels.end(), 0);
  WriteDataFile(SimpleStream(Literals(pixels)), 0);
  ASSERT_TRUE(Decode());  // the guard after the logo is checked by Decode
  EXPECT_TRUE(std::equal(Logo().begin(), Logo().end(), pixels.begin()));
  EXPECT_TRUE(platform->FileRead(dataFile.handle, Logo().first(1)).failed);  // closed
}

TEST_F(LogoDecoderTest, FullTableTakesNoEntryUntilTheNextClear) {
  CodePacker codes;
  std::vector<uint8_t> expected;
  codes.PutTracked(256);
  // The 3838 literals after the first fill entries 258 to 4095.
  for (int i = 0; i < 3839; ++i) {
    codes.PutTracked(static_cast<uint8_t>(i % 251));
    expected.push_back(static_cast<uint8_t>(i % 251));
  }
  const std::vector<uint8_t> entry4095 = {expected[3837], expected[3838]};
  for (const uint8_t late : {5, 6, 7}) {  // would overwrite entry 4095 if the table took them
    codes.PutTracked(late);
    expected.push_back(late);
  }
  codes.PutTracked(4095);
  expected.insert(expected.end(), entry4095.begin(), entry4095.end());
  codes.PutTracked(256);  // a deferred clear, then 9-bit codes again
  codes.PutTracked(9);
  codes.PutTracked(258);  // the string being defined: 9, 9
  expected.insert(expected.end(), {9, 9, 9});
  codes.PutTracked(257);
  WriteDataFile(SimpleStream(codes), 0);
  ASSERT_TRUE(Decode());
  EXPECT_EQ(Bytes(Logo().first(expected.size())), expected);
}

TEST_F(LogoDecoderTest, ChainLongerThanTheDecodeStackFails) {
  // Each code is the one being defined, one character longer than the one before.
  CodePacker codes;
  codes.PutTracked(256);
  codes.PutTracked(0);
  for (uint16_t code = 258; code < 258 + 640; ++code) codes.PutTracked(code);
  codes.PutTracked(257);
  WriteDataFile(SimpleStream(codes), 0);
  EXPECT_FALSE(Decode());
}

TEST_F(LogoDecoderTest, ChainThatFillsTheDecodeStackExactlyDecodes) {
  CodePacker codes;
  codes.PutTracked(256);
  codes.PutTracked(0);
  // Code 258 + k stands for k + 2 zeros; the last one here is 640 long.
  for (uint16_t code = 258; code <= 258 + 638; ++code) codes.PutTracked(code);
  codes.PutTracked(257);
  WriteDataFile(SimpleStream(codes), 0);
  EXPECT_TRUE(Decode());
}

TEST_F(LogoDecoderTest, StreamCutShortAnywhereIsAReadError) {
  const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5};
  const std::vector<uint8_t> stream = LogoStreamBuilder()
                                          .GreyColourTable()
                                          .Extension(0xF9, std::vector<uint8_t>(4))
                                          .Descriptor(0x80)
                                          .GreyColourTable()
                                          .CodeSize()
                                          .SubBlocks(Literals(pixels).Bytes(), 2)
                                          .Bytes();
  // Cut inside the table, the extension, the descriptor, the local table, the code size and
  // a data sub-block.
  for (const size_t length : {0ul, 500ul, 770ul, 775ul, 781ul, 790ul, 1558ul, 1559ul, 1562ul}) {
    SCOPED_TRACE(length);
    MakePc();
    WriteDataFile(std::span(stream).first(length), 0);
    EXPECT_FALSE(Decode());
  }
}

TEST_F(LogoDecoderTest, MalformedCodeStreamsStayInsideTheirBuffers) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint16_t, uint32_t>> codes;  // code, width
    bool decodes;
  };
  const std::vector<Case> cases = {
      {"no clear first", {{65, 9}, {300, 9}, {258, 9}, {257, 9}}, true},
      {"clear then end", {{256, 9}, {257, 9}}, true},
      {"clear then clear", {{256, 9}, {256, 9}, {3, 9}, {257, 9}}, true},
      {"table code after a clear", {{256, 9}, {400, 9}, {258, 9}, {257, 9}}, true},
      {"code far past the table", {{256, 9}, {1, 9}, {511, 9}, {257, 9}}, true},
      {"no end code", {{256, 9}, {1, 9}, {2, 9}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CodePacker codes;
    for (const auto& [code, width] : c.codes) codes.Put(code, width);
    MakePc();
    WriteDataFile(SimpleStream(codes), 0);
    EXPECT_EQ(Decode(), c.decodes);
  }
}

TEST_F(LogoDecoderTest, EmptySubBlockBeforeTheEndCodeFails) {
  CodePacker codes;
  codes.Put(256, 9);
  codes.Put(1, 9);
  WriteDataFile(LogoStreamBuilder()
                    .GreyColourTable()
                    .Descriptor()
                    .CodeSize()
                    .SubBlocks(codes.Bytes())  // its terminator comes before any end code
                    .Raw({2, 0x01, 0x02})
                    .Bytes(),
                0);
  EXPECT_FALSE(Decode());
}

// The decoder against the plain stack decoder, on streams of every kind in sub-blocks of random
// sizes: the same result, the same pixels (and the same untouched rest), the same reads.
TEST_F(LogoDecoderTest, DecidesEverythingAsAPlainStackDecoderDoes) {
  std::mt19937 random(13);
  StackDecoder reference;
  for (int run = 0; run < 120; ++run) {
    SCOPED_TRACE(run);
    const CodePacker codes = RandomCodes(random);
    const auto blockSize = std::uniform_int_distribution<uint32_t>(1, 255)(random);
    const std::vector<uint8_t> stream = SimpleStream(codes, blockSize);
    std::vector<uint8_t> expected(LogoSize, 0xEE);
    uint32_t expectedReads = 0;
    // The stream's data sub-blocks start after the table, the separator, descriptor and code size.
    const bool expectedResult =
        reference.Decode(std::span(stream).subspan(779), expected, expectedReads);

    MakePc();
    uint32_t reads = 0;
    machine->pc.HookInterrupt(0x21, [&](const RegisterBlock& in, RegisterBlock&) {
      if (in.Ah() == 0x3F) ++reads;
    });
    WriteDataFile(stream, 0);
    ASSERT_EQ(Decode(), expectedResult);
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), Logo().begin()));
    // The font, the table, the separator, the descriptor and the code size come first.
    EXPECT_EQ(reads, 5 + expectedReads);
  }
}

}  // namespace
}  // namespace vrk::test
