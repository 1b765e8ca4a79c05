#include "hosts/sdl/screenshot_file.h"

#include <gtest/gtest.h>

#include <fstream>

namespace hosts {
namespace {

class ScreenshotFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory = std::filesystem::temp_directory_path() /
                ("vrk-screenshot-file-" + std::to_string(::getpid()));
    std::filesystem::create_directory(directory);
  }
  void TearDown() override { std::filesystem::remove_all(directory); }

  std::filesystem::path directory;
};

TEST_F(ScreenshotFileTest, TakesTheFirstFreeNumberAndKeepsEarlierFiles) {
  std::ofstream(directory / "vrk-info-0001.png") << "first";
  std::ofstream(directory / "vrk-info-0003.png") << "third";

  const ScreenshotFile second = ClaimScreenshotFile(directory);
  EXPECT_EQ(second.error, "");
  EXPECT_EQ(second.path, directory / "vrk-info-0002.png");
  EXPECT_TRUE(std::filesystem::exists(second.path));  // claimed, so no one else takes it
  EXPECT_EQ(ClaimScreenshotFile(directory).path, directory / "vrk-info-0004.png");

  std::string first;
  std::ifstream(directory / "vrk-info-0001.png") >> first;
  EXPECT_EQ(first, "first");
}

TEST_F(ScreenshotFileTest, ReportsADirectoryItCannotWriteTo) {
  const ScreenshotFile file = ClaimScreenshotFile(directory / "missing");
  EXPECT_TRUE(file.path.empty());
  EXPECT_NE(file.error.find("vrk-info-0001.png"), std::string::npos) << file.error;
}

}  // namespace
}  // namespace hosts
