/*
 * Tests OpenDataFile and LoadFont: a missing or read-only data file cannot be opened, the font is
 * read into extended memory with every byte XORed with FontKey, and the file position stays right
 * after the font. A file shorter than the font is a read error, too little extended memory an
 * allocation error, and a file holding only the font loads it but gives no logo.
 */
#include "resources/data_file.h"

#include <sys/stat.h>

#include <array>
#include <vector>

#include "data_file_fixture.h"

namespace vrk::test {
namespace {

using DataFileTest = DataFileFixture;

// The loaded font: FontSize bytes at the address LoadFont recorded.
std::span<const uint8_t> LoadedFont(Platform& platform, const DataFile& dataFile) {
  return platform.Linear(dataFile.fontAddress, FontSize);
}

TEST_F(DataFileTest, MissingFileCannotBeOpened) {
  EXPECT_EQ(OpenDataFile(*platform, dataFile), DataFileNotOpened);
}

TEST_F(DataFileTest, ReadOnlyFileCannotBeOpenedForReadAndWrite) {
  WriteDataFile(std::vector<uint8_t>(FontSize));
  // Read-only for everyone, so opening for read and write fails.
  chmod((directory.Path() / DataFileName).c_str(), 0444);
  EXPECT_EQ(OpenDataFile(*platform, dataFile), DataFileNotOpened);
}

TEST_F(DataFileTest, FontIsUnscrambledInPlaceWithGlyphsAtSixteenBytesEach) {
  std::vector<uint8_t> file(FontSize + 10, 0);
  const std::array<uint8_t, 16> glyphA = {0x00, 0x80, 0x01, 0xFF, 0x18, 0x3C, 0x66, 0xC3,
                                          0xFF, 0xC3, 0xC3, 0xC3, 0x00, 0x00, 0x00, FontKey};
  // The glyph for 'A' (65) sits at 16 * 65 = 1040; each row is stored XORed with FontKey, which
  // loading undoes.
  for (uint32_t row = 0; row < 16; ++row) file[1040 + row] = glyphA[row] ^ FontKey;
  // XOR with the key gives 0; byte 1, stored as 0, comes back as FontKey.
  file[0] = FontKey;  // stored as the key: an empty row
  WriteDataFile(file);

  ASSERT_EQ(OpenDataFile(*platform, dataFile), Success);
  ASSERT_EQ(LoadFont(*platform, dataFile), Success);
  const std::span<const uint8_t> font = LoadedFont(*platform, dataFile);
  EXPECT_TRUE(std::equal(glyphA.begin(), glyphA.end(), font.begin() + 16 * 'A'));
  EXPECT_EQ(font[0], 0x00);
  EXPECT_EQ(font[1], FontKey);  // stored as 0x00
  // The file position is right after the font: the next byte read is the first of the stream.
  const FileReadResult next = platform->FileRead(dataFile.handle, *platform->AllocExtended(16), 16);
  // Ten bytes follow the font, so a 16-byte read gets 10, showing the position is right after the
  // font.
  EXPECT_EQ(next.bytesRead, 10u);
}

TEST_F(DataFileTest, FileOfExactlyTheFontLoadsButHasNoLogo) {
  WriteDataFile(std::vector<uint8_t>(FontSize, FontKey));
  EXPECT_FALSE(Decode());
  // Bytes stored as FontKey unscramble to zero; Decode fails because no logo stream follows the
  // font.
  EXPECT_EQ(LoadedFont(*platform, dataFile)[FontSize - 1], 0);
}

TEST_F(DataFileTest, FileShorterThanTheFontIsAReadError) {
  WriteDataFile(std::vector<uint8_t>(FontSize - 1));
  ASSERT_EQ(OpenDataFile(*platform, dataFile), Success);
  EXPECT_EQ(LoadFont(*platform, dataFile), FileReadError);
}

TEST_F(DataFileTest, FontThatCannotBeAllocatedIsAnAllocationError) {
  // One byte less extended memory than the font needs.
  MakePc({.extendedFree = FontSize - 1});
  WriteDataFile(std::vector<uint8_t>(FontSize));
  ASSERT_EQ(OpenDataFile(*platform, dataFile), Success);
  EXPECT_EQ(LoadFont(*platform, dataFile), AllocationError);
}

}  // namespace
}  // namespace vrk::test
