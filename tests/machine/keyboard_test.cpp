/*
 * Tests the emulated BIOS keyboard. The IRQ 1 handler turns typed scan codes into buffer entries
 * with the scan code in the high byte and the character in the low byte, and INT 16h reads them
 * through the old functions 00h and 01h or the extended ones 10h and 11h. Call returns AX, and
 * Drain peeks with 01h and reads with 00h until the buffer is empty.
 */
#include "machine/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_pc.h"

namespace vrk::machine {
namespace {

class BiosKeyboardTest : public ::testing::Test {
 protected:
  // INT 16h function ah: the AX it hands back, or 0xFFFF when 01h or 11h finds no key.
  uint16_t Call(uint8_t ah) {
    vrk::RegisterBlock registers;
    registers.SetAh(ah);
    machine.pc.Interrupt(0x16, registers);
    // The peek functions signal an empty buffer with the zero flag, so this is mapped to 0xFFFF.
    if ((ah == 0x01 || ah == 0x11) && (registers.flags & vrk::ZeroFlag) != 0) return 0xFFFF;
    return registers.Ax();
  }
  std::vector<uint16_t> Drain() {
    std::vector<uint16_t> keys;
    while (Call(0x01) != 0xFFFF) keys.push_back(Call(0x00));
    return keys;
  }

  vrk::test::TestPc machine{{.typist = false}};
};

TEST_F(BiosKeyboardTest, StoresMakeCodesWithTheirCharacters) {
  machine.Type({0x01, 0x81, 0x10, 0x90, 0x1C, 0x9C, 0x39, 0xB9, 0x0B, 0x8B, 0x3B, 0xBB});
  // Break codes store nothing. Make 0x10 stores 0x1071, with 'q' in the low byte, and F1 (0x3B)
  // stores character 0.
  EXPECT_EQ(Drain(), (std::vector<uint16_t>{0x011B, 0x1071, 0x1C0D, 0x3920, 0x0B30, 0x3B00}));
}

TEST_F(BiosKeyboardTest, GreyKeysShowAsKeypadKeysToTheOldFunctions) {
  machine.Type({0xE0, 0x48, 0xE0, 0xC8, 0xE0, 0x50, 0xE0, 0xD0});
  // The extended functions show the grey Up key with 0xE0 as its character. The old functions show
  // the following grey Down key as 0x5000.
  EXPECT_EQ(Call(0x11), 0x48E0);
  EXPECT_EQ(Call(0x10), 0x48E0);
  EXPECT_EQ(Call(0x01), 0x5000);
  EXPECT_EQ(Call(0x00), 0x5000);
}

TEST_F(BiosKeyboardTest, ShiftAndLockKeysAndPauseStoreNothing) {
  machine.Type({0x2A, 0x1E, 0x9E, 0xAA, 0x1D, 0x9D, 0xE0, 0x38, 0xE0, 0xB8, 0x3A, 0xBA});
  machine.Type({0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5, 0x01, 0x81});
  // Only the 'a' and Esc entries remain out of both typed sequences.
  EXPECT_EQ(Drain(), (std::vector<uint16_t>{0x1E61, 0x011B}));
}

TEST_F(BiosKeyboardTest, AFullBufferDropsFurtherKeys) {
  for (uint8_t key = 0x02; key < 0x02 + 20; ++key) {
    machine.Type({key, static_cast<uint8_t>(key | 0x80)});
  }
  const std::vector<uint16_t> kept = Drain();
  ASSERT_EQ(kept.size(), 15u);
  // The first 15 keys, 0x02 to 0x10, are kept in order, so the later keys are the ones dropped.
  for (size_t n = 0; n < kept.size(); ++n) EXPECT_EQ(kept[n] >> 8, 0x02 + n);
}

TEST_F(BiosKeyboardTest, IrqOneWaitsWhileInterruptsAreDisabled) {
  machine.pc.DisableInterrupts();
  machine.Type({0x1E, 0x9E});
  // With interrupts disabled, the retrace wait does not deliver the key, so the buffer stays
  // empty.
  machine.pc.In(0x3DA);
  machine.pc.In(0x3DA);  // waits for the retrace, when interrupts would be taken
  EXPECT_TRUE(machine.pc.keyboard().BufferEmpty());
  machine.pc.EnableInterrupts();
  // After delivery, Idle reads false, and it reads true again once the buffer has been drained.
  EXPECT_FALSE(machine.pc.keyboard().Idle());
  EXPECT_EQ(Drain(), std::vector<uint16_t>{0x1E61});
  EXPECT_TRUE(machine.pc.keyboard().Idle());
}

}  // namespace
}  // namespace vrk::machine
