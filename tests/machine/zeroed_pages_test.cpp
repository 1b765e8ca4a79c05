/*
 * Checks that ZeroedPages reads as zero until written, keeps what is written, and reads as zero
 * again after Clear, and that a Vga mode switch leaves zero bytes where the window was filled
 * before it.
 */
#include "machine/zeroed_pages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "machine/vga.h"

namespace vrk::machine {
namespace {

bool AllZero(std::span<const uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte == 0; });
}

TEST(ZeroedPagesTest, ReadAsZeroUntilWrittenAndAgainAfterAClear) {
  // Three 4096-byte spans plus 100 bytes: byte 5000 falls in the second span and the last byte in
  // the partial one.
  ZeroedPages pages(3 * 4096 + 100);
  EXPECT_TRUE(AllZero(pages.Bytes()));
  pages.Bytes()[5000] = 7;
  pages.Bytes().back() = 9;
  EXPECT_EQ(pages.Bytes()[5000], 7);
  EXPECT_EQ(pages.Bytes().back(), 9);
  pages.Clear();
  EXPECT_TRUE(AllZero(pages.Bytes()));
}

// A mode switch clears the whole display memory, as the video BIOS does.
TEST(ZeroedPagesTest, ModeSwitchLeavesTheDisplayMemoryZero) {
  Vga vga(64);
  vga.SetMode(VideoMode::graphics640x480);
  ASSERT_TRUE(vga.SetWindowPosition(100));
  std::fill_n(vga.Window(0, vrk::display_memory::WindowSize).begin(),
              vrk::display_memory::WindowSize, uint8_t{0xAB});
  vga.SetMode(VideoMode::text);
  // The same window position as before the switch, so the bytes read are the ones filled with
  // 0xAB.
  ASSERT_TRUE(vga.SetWindowPosition(100));
  EXPECT_TRUE(AllZero(vga.Window(0, vrk::display_memory::WindowSize)));
}

}  // namespace
}  // namespace vrk::machine
