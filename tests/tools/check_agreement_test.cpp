// `vrk-nfo check` judges a data file by the viewer's own reading: for each file, check passes
// exactly when the viewer shows it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "resources/logo_stream_builder.h"
#include "vrk_nfo_fixture.h"

namespace vrk::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Offsets in the default data file, which has no extension and no local colour table.
constexpr size_t ColourTableAt = FontSize;
// The colour table after the font takes 768 bytes, 256 colours of three bytes each, so the image
// separator byte follows it directly.
constexpr size_t SeparatorAt = ColourTableAt + 768;
// The descriptor begins right after the single separator byte.
constexpr size_t DescriptorAt = SeparatorAt + 1;
// With no local colour table, the LZW minimum code size byte follows the descriptor's nine bytes.
constexpr size_t CodeSizeAt = DescriptorAt + 9;
// The first data sub-block follows that single byte.
constexpr size_t FirstBlockAt = CodeSizeAt + 1;

// The file is read fresh on every call, so each case changes only its own copy.
Bytes DefaultFile() {
  return SlurpBytes(std::string(VRK_BUILD_DIR) + "/VRK.NFO");
}

// Keeps only the first size bytes, which cuts the file short at that offset.
Bytes Cut(size_t size) {
  Bytes file = DefaultFile();
  file.resize(size);
  return file;
}

// Replaces the byte at offset at with value in a fresh copy of the default file.
Bytes Changed(size_t at, uint8_t value) {
  Bytes file = DefaultFile();
  file[at] = value;
  return file;
}

// The default font before an image of `pixels` literals, ended by its end code.
Bytes Pixels(uint32_t pixels) {
  // Literals cycle through colours 0 to 6. Code 256, the clear code for 8-bit codes, goes before
  // literal 0, 250, 500 and so on, so 84,000 pixels carry 336 clear codes.
  CodePacker codes;
  for (uint32_t i = 0; i < pixels; ++i) {
    if (i % 250 == 0) codes.PutTracked(256);
    codes.PutTracked(static_cast<uint16_t>(i % 7));
  }
  // Code 257, the end code, closes the image. The file is the font followed by SimpleStream's
  // bytes for these codes, so nothing of the default file past the font remains.
  codes.PutTracked(257);
  const Bytes stream = SimpleStream(codes);
  Bytes file = Cut(FontSize);
  file.insert(file.end(), stream.begin(), stream.end());
  return file;
}

// Each case's file becomes the data file. The viewer then runs headless on it, and check runs on
// the same file.
TEST_F(VrkNfoTest, CheckPassesExactlyTheFilesTheViewerShows) {
  const struct {
    const char* name;
    std::function<Bytes()> file;
  } cases[] = {
      {"the default file", DefaultFile},
      {"84,000 pixels", [] { return Pixels(LogoSize + 4000); }},
      {"70,000 pixels", [] { return Pixels(LogoSize - 10000); }},
      {"trailing bytes",
       [] {
         Bytes file = DefaultFile();
         // The extra 1000 bytes of 0xAB come after the file's last byte.
         file.resize(file.size() + 1000, 0xAB);
         return file;
       }},
      {"cut in the font", [] { return Cut(100); }},
      {"cut in the colour table", [] { return Cut(ColourTableAt + 100); }},
      {"cut before the separator", [] { return Cut(SeparatorAt); }},
      {"cut in the descriptor", [] { return Cut(DescriptorAt + 5); }},
      {"cut before the code size", [] { return Cut(CodeSizeAt); }},
      {"cut before the image data", [] { return Cut(FirstBlockAt); }},
      {"cut in a sub-block", [] { return Cut(FirstBlockAt + 100); }},
      {"cut before the terminator", [] { return Cut(DefaultFile().size() - 1); }},
      {"code size 7", [] { return Changed(CodeSizeAt, 7); }},
      {"interlaced", [] { return Changed(DescriptorAt + 8, 0x40); }},
      {"401 pixels wide", [] { return Changed(DescriptorAt + 5, 0x91); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Write replaces the data file, so each case sees only its own bytes.
    directory.Write(DataFileName, c.file());
    const int viewer = RunViewer(directory.Path(), "--host=headless --dir=.").status;
    const CommandResult check = Nfo("check " + Path(DataFileName));
    // Check must end with 0 exactly when the viewer ends with 0, and with 1 for any other viewer
    // status.
    EXPECT_EQ(check.status, viewer == 0 ? 0 : 1) << "viewer " << viewer << "\n" << check.out;
    if (viewer != 0) {
      // When the viewer fails, check must also quote the viewer's own status; for a viewer that
      // ended with 3, that is "vrk-info ends with status 3".
      EXPECT_NE(check.out.find("vrk-info ends with status " + std::to_string(viewer)),
                std::string::npos)
          << check.out;
    }
  }
}

}  // namespace
}  // namespace vrk::test
