/*
 * Tests the keyboard filter placed in front of the IRQ 1 handler. Recorder is installed as the
 * previous handler before the filter, so every byte the filter passes on is recorded and then
 * handed to the emulated BIOS handler, which fills the buffer PollKey reads. Bytes are typed with
 * the automatic typist off and delivered only when interrupts are enabled.
 */
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/test_pc.h"

namespace vrk::test {
namespace {

// Stands in front of the BIOS handler as the handler that was there before the filter, and notes
// every byte that reaches it.
struct Recorder {
  static void Handler(void* context) {
    Recorder& recorder = *static_cast<Recorder*>(context);
    // The byte is read from port 0x60 before chaining, so the BIOS handler still stores the key.
    recorder.bytes.push_back(recorder.pc.In(0x60));
    machine::Keyboard::BiosHandler(&recorder.pc);
  }

  machine::Pc& pc;
  std::vector<uint8_t> bytes;
};

class KeyboardFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Recorder must be in place before InstallKeyboardFilter, so that the filter saves it as
    // the previous handler.
    machine.pc.SetIrqHandler(KeyboardIrq, IrqHandler{&Recorder::Handler, &recorder});
    InstallKeyboardFilter(machine.platform);
  }

  TestPc machine{{.typist = false}};
  // recorder is declared after machine because it holds a reference to machine.pc.
  Recorder recorder{machine.pc, {}};
};

TEST_F(KeyboardFilterTest, SwallowsOnlyTheBytesWhoseLowSevenBitsAre61) {
  std::vector<uint8_t> passed;
  for (uint32_t byte = 0; byte < 256; ++byte) {
    machine.Type({static_cast<uint8_t>(byte)});
    machine.platform.EnableInterrupts();
    // Only two values are left out: 0x61 and 0xE1, which is 0x61 with bit 7 set.
    if ((byte & 0x7F) != 0x61) passed.push_back(static_cast<uint8_t>(byte));
  }
  EXPECT_EQ(recorder.bytes, passed);
}

TEST_F(KeyboardFilterTest, PauseReachesThePreviousHandlerWithoutItsPrefixes) {
  machine.Type({0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5});
  machine.platform.EnableInterrupts();
  // Both 0xE1 prefixes have 0x61 as their low seven bits, so they are swallowed and only the four
  // following bytes pass.
  EXPECT_EQ(recorder.bytes, (std::vector<uint8_t>{0x1D, 0x45, 0x9D, 0xC5}));
}

TEST_F(KeyboardFilterTest, PassedKeysReachPollKeyInTheOrderTyped) {
  machine.Type({0x01, 0x81, 0xE0, 0x50, 0xE0, 0xD0, 0x61, 0xE0, 0x4B, 0xE0, 0xCB});
  KeyState keys;
  std::vector<uint8_t> scanCodes;
  for (PollKey(machine.platform, keys); keys.keyReady; PollKey(machine.platform, keys)) {
    scanCodes.push_back(keys.scanCode);
  }
  // Esc, Down and Left are the make codes that pass. The swallowed 0x61, the prefixes and the
  // breaks yield nothing.
  EXPECT_EQ(scanCodes, (std::vector<uint8_t>{0x01, 0x50, 0x4B}));
}

TEST_F(KeyboardFilterTest, RemovalPutsThePreviousHandlerBack) {
  EXPECT_EQ(machine.pc.GetIrqHandler(KeyboardIrq).entry, &KeyboardFilter);
  RemoveKeyboardFilter(machine.platform);
  // Removal restores both the entry and the context of the saved handler.
  EXPECT_EQ(machine.pc.GetIrqHandler(KeyboardIrq), (IrqHandler{&Recorder::Handler, &recorder}));
}

TEST(KeyboardFilterPortsTest, AcknowledgesAndEndsTheInterruptOfASwallowedByte) {
  TestPc machine({.typist = false});
  InstallKeyboardFilter(machine.platform);
  // Presetting port 0x61 to 0x03 makes the acknowledge pulse visible in the trace.
  machine.pc.Out(0x61, 0x03);
  machine.Type({0x61});
  machine.platform.EnableInterrupts();
  const std::string trace = machine.TraceText();
  // The expected sequence is the IRQ, the data read from 0x60, a read of 0x61, a write with bit 7
  // set (0x83), the old value restored, and 0x20 sent to port 0x20.
  EXPECT_NE(trace.find("irq 1 61\nin 060 61\nin 061 03\nout 061 83\nout 061 03\nout 020 20\n"),
            std::string::npos)
      << trace;
}

TEST(PollKeyTest, WithNoKeyWaitingReturnsAtOnceAndKeepsTheScanCode) {
  TestPc machine({.typist = false});
  // The state starts with scan code 0x42 and keyReady true. An empty poll clears only keyReady.
  KeyState keys{0x42, true};
  PollKey(machine.platform, keys);
  EXPECT_FALSE(keys.keyReady);
  EXPECT_EQ(keys.scanCode, 0x42);
}

}  // namespace
}  // namespace vrk::test
