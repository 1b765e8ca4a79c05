/*
 * Checks ClaimScreenshotFile, which takes the first unused vrk-info-NNNN.png number in a directory
 * and creates the file, so the next call moves past it. Existing files stay untouched, and a
 * directory it cannot write to gives an error naming the file it tried.
 */
#include "hosts/sdl/screenshot_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temporary_directory.h"

namespace vrk::hosts {
namespace {

// Each test gets its own temporary directory.
class ScreenshotFileTest : public ::testing::Test {
 protected:
  const vrk::test::TemporaryDirectory directory;
};

TEST_F(ScreenshotFileTest, TakesTheFirstFreeNumberAndKeepsEarlierFiles) {
  directory.Write("vrk-info-0001.png", "first");
  directory.Write("vrk-info-0003.png", "third");

  // With 0001 and 0003 present, the first claim is 0002. The next skips 0002, now created, and
  // 0003, giving 0004.
  const Result<std::filesystem::path> second = ClaimScreenshotFile(directory.Path());
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(*second, directory.Path() / "vrk-info-0002.png");
  EXPECT_TRUE(std::filesystem::exists(*second));  // claimed, so no one else takes it
  EXPECT_EQ(*ClaimScreenshotFile(directory.Path()), directory.Path() / "vrk-info-0004.png");

  std::string first;
  std::ifstream(directory.Path() / "vrk-info-0001.png") >> first;
  EXPECT_EQ(first, "first");
}

TEST_F(ScreenshotFileTest, ReportsADirectoryItCannotWriteTo) {
  // With no such directory, the error names the first number tried, 0001.
  const Result<std::filesystem::path> file = ClaimScreenshotFile(directory.Path() / "missing");
  ASSERT_FALSE(file.ok());
  EXPECT_NE(file.error().find("vrk-info-0001.png"), std::string::npos) << file.error();
}

}  // namespace
}  // namespace vrk::hosts
