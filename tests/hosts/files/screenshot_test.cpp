/*
 * Tests WriteScreenshot on a standalone Vga set to 640x480, passing it what TakeScreen captures.
 * ReadPng reads the file back so the tests can check its size, format, palette and pixels, and the
 * directory is listed afterward to show that no stray file was left.
 */
#include "hosts/files/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/indexed_png_reader.h"
#include "support/temporary_directory.h"

namespace vrk::hosts {
namespace {

namespace fs = std::filesystem;
using machine::Vga;
using vrk::test::ReadBack;
using vrk::test::ReadPng;

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override { vga.SetMode(machine::VideoMode::graphics640x480); }

  std::vector<fs::path> DirectoryEntries() const {
    std::vector<fs::path> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory.Path())) {
      entries.push_back(entry.path().filename());
    }
    return entries;
  }

  const vrk::test::TemporaryDirectory directory;
  Vga vga{64};
};

TEST_F(ScreenshotTest, WritesTheDisplayBytesAndTheWidenedDac) {
  // Each window position gets its own pattern: five windows of 64 KB make 327680 bytes, which
  // covers all 307200 screen bytes, so a window mapped to the wrong place would show.
  for (uint32_t step = 0; step < 5; ++step) {
    vga.SetWindowPosition(static_cast<uint16_t>(step));
    const std::span<uint8_t> window = vga.Window(0, vrk::display_memory::WindowSize);
    for (uint32_t i = 0; i < window.size(); ++i) window[i] = static_cast<uint8_t>(i * 7 + step);
  }
  vga.WriteDacIndex(0);
  // After index 0, the data writes step through all 768 DAC bytes, so byte i holds level i % 64.
  for (uint32_t i = 0; i < 768; ++i) vga.WriteDacData(static_cast<uint8_t>(i % 64));

  const fs::path path = directory.Path() / "screen.png";
  const Status written = WriteScreenshot(TakeScreen(vga), path.string());
  ASSERT_TRUE(written.ok()) << written.error();
  const ReadBack png = ReadPng(path);
  EXPECT_EQ(png.width, 640u);
  EXPECT_EQ(png.height, 480u);
  EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.bitDepth, 8);
  ASSERT_EQ(png.palette.size(), 256u);
  std::vector<uint8_t> components;  // DAC byte i held level i % 64
  for (const png_color& colour : png.palette) {
    components.insert(components.end(), {colour.red, colour.green, colour.blue});
  }
  // Six-bit levels widened to eight bits, as (level << 2) | (level >> 4): for example, 16 gives 64
  // | 1 = 65, and 63 gives 252 | 3 = 255.
  const std::vector<std::pair<uint32_t, uint8_t>> widened = {{0, 0},    {1, 4},    {16, 65},
                                                             {32, 130}, {62, 251}, {63, 255}};
  for (const auto& [level, expected] : widened) {
    EXPECT_EQ(components[level], expected) << "DAC level " << level;
  }
  const std::span<const uint8_t> screen = vga.Screen();
  // Each PNG pixel is the screen byte itself, used as a palette index.
  EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), screen.begin(), screen.end()));
  EXPECT_EQ(DirectoryEntries(), std::vector<fs::path>{"screen.png"});
}

TEST_F(ScreenshotTest, FailureSaysWhyAndLeavesNothingHalfWritten) {
  const fs::path missing = directory.Path() / "no-such-folder" / "screen.png";
  const Status written = WriteScreenshot(TakeScreen(vga), missing.string());
  ASSERT_FALSE(written.ok());
  const std::string& error = written.error();
  // The error names both the path and the operating system's reason.
  EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;

  // A folder where the picture should go: the write itself works, putting it in place does not.
  fs::create_directory(directory.Path() / "taken.png");
  EXPECT_FALSE(WriteScreenshot(TakeScreen(vga), (directory.Path() / "taken.png").string()).ok());
  // The failed rename leaves no temporary behind, and the directory is still there.
  EXPECT_EQ(DirectoryEntries(), std::vector<fs::path>{"taken.png"});
  EXPECT_TRUE(fs::is_directory(directory.Path() / "taken.png"));
}

TEST_F(ScreenshotTest, ReplacesAnEarlierPicture) {
  const fs::path path = directory.Path() / "screen.png";
  // The old file, which is not a PNG, is replaced whole; the fresh VGA's screen is all zeros.
  std::ofstream(path) << "old";
  const Status written = WriteScreenshot(TakeScreen(vga), path.string());
  ASSERT_TRUE(written.ok()) << written.error();
  EXPECT_EQ(ReadPng(path).pixels, std::vector<uint8_t>(640 * 480, 0));
}

}  // namespace
}  // namespace vrk::hosts
