#include "hosts/recording/recording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/display_memory.h"
#include "support/temporary_directory.h"

namespace vrk::hosts {
namespace {

using machine::Nanoseconds;
using machine::Vga;

// What the recording asked of its encoder.
struct EncoderLog {
  std::vector<uint64_t> frames;
  std::vector<uint8_t> firstPixels;
  uint64_t end = 0;
};

class LoggingEncoder : public VideoEncoder {
 public:
  LoggingEncoder(EncoderLog& log, bool fails) : log(log), fails(fails) {}
  Status Add(const ScreenPicture& picture, uint64_t frame) override {
    log.frames.push_back(frame);
    log.firstPixels.push_back(picture.pixels[0]);
    if (fails) return Error{"the encoder broke"};
    return {};
  }
  Result<std::vector<uint8_t>> Finish(uint64_t end) override {
    log.end = end;
    return std::vector<uint8_t>{'c', 'l', 'i', 'p'};
  }

 private:
  EncoderLog& log;
  bool fails;
};

class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override { vga.SetMode(machine::VideoMode::graphics640x480); }

  std::unique_ptr<Recording> Open(Nanoseconds start, bool fails = false) {
    Result<std::unique_ptr<Recording>> opened =
        Recording::Open(path.string(), std::make_unique<LoggingEncoder>(log, fails), start);
    EXPECT_TRUE(opened.ok());
    return std::move(*opened);
  }
  void SetFirstPixel(uint8_t colour) {
    vga.SetWindowPosition(0);
    vga.Window(0, display_memory::WindowSize)[0] = colour;
  }
  std::string Written() const {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  static Nanoseconds Frame(uint64_t frame) { return Vga::FrameStart(frame); }

  test::TemporaryDirectory directory;
  std::filesystem::path path = directory.Path() / "clip.mkv";
  Vga vga{64};
  EncoderLog log;
};

// The picture of a frame is what the display holds as it scans it out, when its retrace ends; a
// frame without a change adds nothing, and the clip ends after the frame scanned out next.
TEST_F(RecordingTest, RecordsTheFramesThatChangedInDisplayTime) {
  std::unique_ptr<Recording> recording = Open(0);
  recording->Passed(vga, 0, Frame(3));  // frame 0 is scanned out first
  SetFirstPixel(7);
  recording->Passed(vga, Frame(3), Frame(10));   // in frame 3's retrace
  recording->Passed(vga, Frame(10), Frame(20));  // nothing changed
  SetFirstPixel(8);
  recording->Passed(vga, Frame(20) + Vga::RetraceLength, Frame(21));  // no scan-out reached
  SetFirstPixel(9);
  ASSERT_TRUE(recording->Finish(vga, Frame(30) + 1'000'000).ok());

  EXPECT_EQ(log.frames, (std::vector<uint64_t>{0, 3, 31}));
  EXPECT_EQ(log.firstPixels, (std::vector<uint8_t>{0, 7, 9}));
  EXPECT_EQ(log.end, 32u);
  EXPECT_EQ(Written(), "clip");
}

TEST_F(RecordingTest, StartsAtItsOwnStart) {
  std::unique_ptr<Recording> recording = Open(Frame(5) + Vga::RetraceLength + 1);
  recording->Passed(vga, 0, Frame(9));
  ASSERT_TRUE(recording->Finish(vga, Frame(9)).ok());
  EXPECT_EQ(log.frames, (std::vector<uint64_t>{0}));  // frame 6 of the display
  EXPECT_EQ(log.end, 4u);                             // frame 9 scanned out, and ended
}

TEST_F(RecordingTest, AFailedEncoderNamesTheFileAndWritesNothing) {
  std::unique_ptr<Recording> recording = Open(0, true);
  recording->Passed(vga, 0, Frame(3));
  SetFirstPixel(7);
  recording->Passed(vga, Frame(3), Frame(10));
  const Status finished = recording->Finish(vga, Frame(10));
  ASSERT_FALSE(finished.ok());
  EXPECT_NE(finished.error().find("'" + path.string() + "'"), std::string::npos);
  EXPECT_NE(finished.error().find("the encoder broke"), std::string::npos);
  EXPECT_EQ(log.frames.size(), 1u);  // nothing more after the failure
  recording.reset();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(std::filesystem::is_empty(directory.Path()));
}

}  // namespace
}  // namespace vrk::hosts
