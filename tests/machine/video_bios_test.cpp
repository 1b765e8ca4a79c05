/*
 * Checks that the video BIOS's VBE function 4F01h, called through interrupt 10h, fills a
 * mode-information block in conventional memory with each listed mode's own width, height, bytes
 * per line and image page count.
 */
#include "machine/video_bios.h"

#include <gtest/gtest.h>

#include "common/vbe_info.h"
#include "support/test_pc.h"

namespace {

using vrk::test::TestPc;

uint16_t Word(std::span<const uint8_t> block, uint32_t offset) {
  return static_cast<uint16_t>(block[offset] | block[offset + 1] << 8);
}

TEST(VideoBios, ModeInformationGivesEachModesOwnResolution) {
  const struct {
    uint16_t mode;
    uint16_t width;
    uint16_t height;
    // Whole pages that fit, minus one, at one byte per pixel: 8388608 / (640 * 400) = 32 pages,
    // stored as 31.
    uint8_t imagePagesLessOne;  // of the 8 MiB of display memory
  } cases[] = {
      {0x100, 640, 400, 31},
      {0x101, 640, 480, 26},
      {0x103, 800, 600, 16},
      {0x105, 1024, 768, 9},
  };
  for (const auto& c : cases) {
    TestPc machine;
    vrk::Platform& platform = machine.platform;
    const uint32_t block = *platform.AllocConventional(vrk::vbe::InfoBlockSize);
    platform.registers.SetAx(0x4F01);
    platform.registers.SetCx(c.mode);
    // Splits the linear address into ES:DI so that ES * 16 + DI gives it back, e.g. 0x12345
    // becomes ES 0x1234, DI 0x0005.
    platform.registers.es = static_cast<uint16_t>(block >> 4);
    platform.registers.SetDi(static_cast<uint16_t>(block & 15));
    platform.RealModeInt(0x10);
    // 004Fh is the VBE status for a supported call that succeeded; the mode number is printed so a
    // failure names its case.
    ASSERT_EQ(platform.registers.Ax(), 0x004F) << std::hex << c.mode;
    const auto info = platform.Linear(block, vrk::vbe::InfoBlockSize);
    EXPECT_EQ(Word(info, vrk::vbe::mode::Width), c.width) << std::hex << c.mode;
    EXPECT_EQ(Word(info, vrk::vbe::mode::Height), c.height) << std::hex << c.mode;
    // One byte per pixel, so a line takes exactly the width in bytes.
    EXPECT_EQ(Word(info, vrk::vbe::mode::BytesPerLine), c.width) << std::hex << c.mode;
    EXPECT_EQ(info[vrk::vbe::mode::ImagePages], c.imagePagesLessOne) << std::hex << c.mode;
  }
}

}  // namespace
