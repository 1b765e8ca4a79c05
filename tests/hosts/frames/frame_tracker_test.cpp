/*
 * Tests FrameTracker, which compares the VGA's screen and DAC with what was last passed to Shown.
 * In these tests, Changes gives an empty ScreenRows to redraw everything, nullopt when nothing
 * changed, and a first row plus an end row for a changed band. Forget makes the next call redraw
 * everything again.
 */
#include "hosts/frames/frame_tracker.h"

#include <gtest/gtest.h>

namespace vrk::hosts {
namespace {

using machine::Vga;

class FrameTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override { vga.SetMode(machine::VideoMode::graphics640x480); }

  // Row 0 to 101 lie in the first 64 KB window.
  void SetPixel(uint32_t row, uint32_t column, uint8_t colour) {
    vga.SetWindowPosition(0);
    vga.Window(0, vrk::display_memory::WindowSize)[row * ScreenWidth + column] = colour;
  }
  void SetDac(uint8_t index, uint8_t level) {
    vga.WriteDacIndex(index);
    for (int component = 0; component < 3; ++component) vga.WriteDacData(level);
  }

  Vga vga{64};
  FrameTracker frames;
};

TEST_F(FrameTrackerTest, DrawsEverythingFirstThenOnlyTheRowsBetweenTheFirstAndLastChange) {
  EXPECT_EQ(frames.Changes(vga), ScreenRows{});
  frames.Shown(vga);
  EXPECT_EQ(frames.Changes(vga), std::nullopt);

  SetPixel(10, 639, 3);
  SetPixel(40, 0, 3);
  // The band runs from the first changed row, 10, up to but not including 41, the row after the
  // last change at row 40.
  EXPECT_EQ(frames.Changes(vga), (ScreenRows{10, 41}));
  frames.Shown(vga);
  EXPECT_EQ(frames.Changes(vga), std::nullopt);

  frames.Forget();
  EXPECT_EQ(frames.Changes(vga), ScreenRows{});
}

TEST_F(FrameTrackerTest, ADacChangeRedrawsEverythingAndTheBorderOnlyWhenItsOwnColourChanged) {
  EXPECT_TRUE(frames.BorderChanged(vga));
  frames.Shown(vga);
  EXPECT_FALSE(frames.BorderChanged(vga));

  SetDac(5, 20);  // not the border's colour (index 0)
  // Any DAC change redraws the whole screen, while BorderChanged reacts only to entry 0, the
  // border's colour.
  EXPECT_EQ(frames.Changes(vga), ScreenRows{});
  EXPECT_FALSE(frames.BorderChanged(vga));
  frames.Shown(vga);

  SetDac(0, 63);
  EXPECT_EQ(frames.Changes(vga), ScreenRows{});
  EXPECT_TRUE(frames.BorderChanged(vga));
}

}  // namespace
}  // namespace vrk::hosts
