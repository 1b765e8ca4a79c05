/*
 * Tests SetupVideoMode and DetectVga against the emulated video BIOS. The BIOS's answers are
 * changed through machine settings, by rewriting its mode list in ROM, or by hooking INT 10h to
 * alter the registers it returns. The checks look at the returned error code, the tables that get
 * filled in, the VGA mode, and counts of INT 10h calls in the trace.
 */
#include "display/video_mode.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/video_bios.h"
#include "support/test_pc.h"

namespace {

using vrk::test::Count;
using vrk::test::TestPc;

// Default settings, except for the window granularity in KB.
vrk::machine::Settings Granularity(uint32_t kb) {
  vrk::machine::Settings settings;
  settings.granularityKb = kb;
  return settings;
}

// Replaces the mode list in the video BIOS's ROM.
void WriteModeList(TestPc& machine, const std::vector<uint16_t>& modes) {
  // The words are stored low byte first. Only modes.size() * 2 bytes are overwritten, so each list
  // carries its own 0xFFFF terminator.
  const auto rom = machine.pc.memory().Bytes(vrk::machine::VideoBios::ModeListAddress,
                                             static_cast<uint32_t>(modes.size() * 2));
  for (size_t i = 0; i < modes.size(); ++i) {
    rom[2 * i] = static_cast<uint8_t>(modes[i]);
    rom[2 * i + 1] = static_cast<uint8_t>(modes[i] >> 8);
  }
}

// bankTable[n] is n << shift, where the shift is how many times the granularity halves from 64 KB;
// for example, 16 KB gives shift 2, so bank 126 becomes window position 504.
TEST(VideoMode, BankTableFollowsTheGranularity) {
  const struct {
    uint32_t kb;
    uint8_t shift;
  } cases[] = {{64, 0}, {32, 1}, {16, 2}, {8, 3}, {4, 4}, {2, 5}, {1, 6}};
  for (const auto& c : cases) {
    TestPc machine({.settings = Granularity(c.kb)});
    vrk::VideoTables tables;
    ASSERT_EQ(vrk::SetupVideoMode(machine.platform, tables), vrk::Success) << c.kb << " KB";
    EXPECT_EQ(tables.bankTable[0], 0);
    EXPECT_EQ(tables.bankTable[1], 1 << c.shift);
    EXPECT_EQ(tables.bankTable[126], 126 << c.shift);
  }
}

// Each entry is row * 640, the row's byte offset on a screen with one byte per pixel; row 479
// starts at 306560.
TEST(VideoMode, RowTableHoldsEachRowsStart) {
  TestPc machine;
  vrk::VideoTables tables;
  ASSERT_EQ(vrk::SetupVideoMode(machine.platform, tables), vrk::Success);
  EXPECT_EQ(tables.rowTable[0], 0u);
  EXPECT_EQ(tables.rowTable[1], 640u);
  EXPECT_EQ(tables.rowTable[479], 479u * 640);
  EXPECT_EQ(machine.pc.vga().Mode(), vrk::machine::VideoMode::graphics640x480);
}

// Only the AX=1A00h call is answered; all other INT 10h calls go through untouched.
TEST(VideoMode, DisplayCombinationDecidesWhetherAVgaIsPresent) {
  const struct {
    uint8_t al;
    uint8_t bl;
    vrk::ErrorCode expected;
  } cases[] = {{0x1A, 0x08, vrk::Success}, {0x1A, 0x07, vrk::Success}, {0x1A, 0xFF, vrk::Success},
               {0x1A, 0x06, vrk::NoVga},   {0x12, 0x08, vrk::NoVga},   {0x00, 0xFF, vrk::NoVga}};
  for (const auto& c : cases) {
    TestPc machine;
    machine.pc.HookInterrupt(0x10, [&](const vrk::RegisterBlock& in, vrk::RegisterBlock& out) {
      if (in.Ax() != 0x1A00) return;
      out.SetAl(c.al);
      out.SetBl(c.bl);
    });
    EXPECT_EQ(vrk::DetectVga(machine.platform), c.expected)
        << "AL " << int{c.al} << " BL " << int{c.bl};
  }
}

// Every 4Fh call comes back with AH set to 1, yet setup still succeeds, so its status check looks
// only at AL.
TEST(VideoMode, VesaCallsLookAtAlOnly) {
  TestPc machine;
  machine.pc.HookInterrupt(0x10, [](const vrk::RegisterBlock& in, vrk::RegisterBlock& out) {
    if (in.Ah() == 0x4F) out.SetAh(0x01);  // a failure status beside AL = 4Fh
  });
  vrk::VideoTables tables;
  EXPECT_EQ(vrk::SetupVideoMode(machine.platform, tables), vrk::Success);
}

// The search stops at the first 0xFFFF. Mode 0x101 is found after 0x100 and 0x103, but not when it
// comes after the terminator. Mode information (4F01h) is requested only when the mode is found.
TEST(VideoMode, ModeListSearch) {
  const struct {
    std::vector<uint16_t> modes;
    vrk::ErrorCode expected;
  } cases[] = {{{0xFFFF}, vrk::ModeNotSupported},
               {{0x100, 0x103, 0x101, 0xFFFF}, vrk::Success},
               {{0x100, 0xFFFF, 0x101, 0xFFFF}, vrk::ModeNotSupported}};
  for (const auto& c : cases) {
    TestPc machine;
    WriteModeList(machine, c.modes);
    vrk::VideoTables tables;
    EXPECT_EQ(vrk::SetupVideoMode(machine.platform, tables), c.expected);
    const size_t modeInfoCalls = Count(machine.TraceText(), "int 10 in  eax=00004F01");
    EXPECT_EQ(modeInfoCalls, c.expected == vrk::Success ? 1u : 0u);
  }
}

// A granularity of 3 KB, written into the mode information block's word at offset 4, makes setup
// fail before it ever sets the mode with 4F02h.
TEST(VideoMode, UnusableGranularityIsAnUnsupportedMode) {
  TestPc machine;
  machine.pc.HookInterrupt(0x10, [&](const vrk::RegisterBlock& in, vrk::RegisterBlock&) {
    if (in.Ax() != 0x4F01) return;
    machine.pc.memory().Bytes(uint32_t{in.es} * 16 + in.Di() + 4, 2)[0] = 3;
  });
  vrk::VideoTables tables;
  EXPECT_EQ(vrk::SetupVideoMode(machine.platform, tables), vrk::ModeNotSupported);
  EXPECT_EQ(Count(machine.TraceText(), "eax=00004F02"), 0u) << "the mode is not set";
}

}  // namespace
