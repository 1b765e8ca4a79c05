#include "resources/logo_decoder.h"

#include <algorithm>
#include <numeric>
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

}  // namespace
}  // namespace vrk::test
