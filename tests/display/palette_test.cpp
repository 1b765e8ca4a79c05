/*
 * Tests the palette routines by running them on a DisplayMachine and reading back either the
 * emulated DAC or the port trace. FadeSteps splits a trace into steps, each a run of reads of port
 * 3DA followed by the bytes written to port 3C9. That lets a test check both what each fade step
 * loaded and how it waited for the retrace. Each test first calls TakeTraceLines to drop earlier
 * lines, so only the routine under test is parsed.
 */
#include "display/palette.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "display_machine.h"

namespace vrk::test {
namespace {

using machine::Vga;

// Byte i holds i % 64, so every level from 0 to 63 appears and a byte's value shows its position
// modulo 64; for example, byte 765 holds 61.
Palette CountingPalette() {
  Palette palette{};
  for (uint32_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i % 64);
  return palette;
}

// One fade step as the trace shows it: the input-status values it read before the load, and the
// 768 bytes of the DAC load that followed.
struct FadeStep {
  std::vector<uint8_t> statusReads;
  std::vector<uint8_t> load;
};

// Starts with one empty step so that reads before any load have a place to go. Ports are parsed as
// hex, and lines for any other port are skipped.
std::vector<FadeStep> FadeSteps(const std::vector<std::string>& lines) {
  std::vector<FadeStep> steps(1);
  for (const std::string& line : lines) {
    unsigned port = 0, value = 0;
    if (std::sscanf(line.c_str(), "in %x %x", &port, &value) == 2 && port == 0x3DA) {
      // A status read that follows a load opens the next step, while consecutive reads stay
      // together in the current step.
      if (!steps.back().load.empty()) steps.emplace_back();
      steps.back().statusReads.push_back(static_cast<uint8_t>(value));
    } else if (std::sscanf(line.c_str(), "out %x %x", &port, &value) == 2 && port == 0x3C9) {
      steps.back().load.push_back(static_cast<uint8_t>(value));
    }
  }
  return steps;
}

class PaletteTest : public ::testing::Test {
 protected:
  DisplayMachine machine;
  Platform& platform = machine.platform;
};

TEST_F(PaletteTest, SetPaletteAndSetDacEntryLoadTheDac) {
  const Palette palette = CountingPalette();
  SetPalette(platform, palette);
  EXPECT_EQ(machine.pc.vga().Dac(), palette);

  SetDacEntry(platform, 255, 1, 2, 3);
  Palette expected = palette;
  expected[765] = 1;
  expected[766] = 2;
  expected[767] = 3;
  EXPECT_EQ(machine.pc.vga().Dac(), expected);

  SetPalette(platform, Palette{});
  EXPECT_EQ(machine.pc.vga().Dac(), Palette{});
}

TEST_F(PaletteTest, BorderColourIsOneStatusReadThenIndexAndValue) {
  platform.Out(0x3C0, 0x10);  // leaves the attribute controller waiting for a value
  machine.TakeTraceLines();
  // The test left the attribute controller expecting a value, so the routine must read 3DA first
  // to make its next write an index again; 0x31 is register 0x11 with bit 0x20 added.
  SetBorderColour(platform, 255);
  const std::vector<std::string> lines = machine.TakeTraceLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 6), "in 3DA");
  EXPECT_EQ(lines[1], "out 3C0 31");
  EXPECT_EQ(lines[2], "out 3C0 FF");
  EXPECT_EQ(machine.pc.vga().Border(), 255);
}

TEST_F(PaletteTest, FadeLowersEveryLevelOnceAStepAndLeavesZerosAlone) {
  Palette palette{};
  palette[15] = 10;  // entry 5: (10, 0, 63)
  palette[16] = 0;
  palette[17] = 63;
  SetPalette(platform, palette);
  machine.TakeTraceLines();

  FadeOut(platform, palette);
  const std::vector<FadeStep> steps = FadeSteps(machine.TakeTraceLines());
  // Step 63 already brings the 63 down to zero, and step 64 loads zeros once more.
  ASSERT_EQ(steps.size(), 64u);
  // Steps are counted from 1 here, and bytes 15 to 17 are entry 5's red, green and blue: 10 and 63
  // drop by one a step, so step 10 gives 0 and 53.
  const auto entry5 = [&](uint32_t step) {
    const std::vector<uint8_t>& load = steps[step - 1].load;
    return std::vector<uint8_t>(load.begin() + 15, load.begin() + 18);
  };
  EXPECT_EQ(entry5(1), (std::vector<uint8_t>{9, 0, 62}));
  EXPECT_EQ(entry5(10), (std::vector<uint8_t>{0, 0, 53}));
  EXPECT_EQ(entry5(63), (std::vector<uint8_t>{0, 0, 0}));
  EXPECT_EQ(entry5(64), (std::vector<uint8_t>{0, 0, 0}));
  for (const FadeStep& step : steps) {
    ASSERT_EQ(step.load.size(), 768u);
    for (uint32_t i = 0; i < step.load.size(); ++i) {
      // Every other byte starts at zero and must stay zero, without wrapping below it.
      if (i == 15 || i == 17) continue;
      ASSERT_EQ(step.load[i], 0) << "byte " << i;  // never 63 or 255
    }
  }
  // FadeOut lowers the caller's palette in place, so the array ends all zeros, just as the DAC
  // does.
  EXPECT_EQ(palette, Palette{});
  EXPECT_EQ(machine.pc.vga().Dac(), Palette{});
}

TEST_F(PaletteTest, FadeRunsWithInterruptsOffAndEnablesThemAfterwards) {
  // Interrupts are on before the call, so the single sti at the end is the fade turning them back
  // on, not something left over.
  platform.EnableInterrupts();
  machine.TakeTraceLines();
  Palette palette = CountingPalette();
  FadeOut(platform, palette);
  const std::vector<std::string> lines = machine.TakeTraceLines();
  EXPECT_EQ(lines.front(), "cli");
  EXPECT_EQ(lines.back(), "sti");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "sti"), 1);
  EXPECT_TRUE(machine.pc.InterruptsEnabled());
}

// Where the clock stands when the fade begins, the status values that step 1 must read, and the
// frame at whose start the fade must end.
struct RetraceCase {
  machine::Nanoseconds start;
  std::vector<uint8_t> firstReads;
  uint64_t endFrame;
};

TEST_F(PaletteTest, EachFadeStepLoadsTheDacAtTheStartOfARetrace) {
  const std::vector<RetraceCase> cases = {
      // Inside the retrace of frame 0: the first step waits for it to end and the next to begin.
      {Vga::FrameStart(0) + 1, {0x09, 0x00, 0x09}, 64},
      {Vga::FrameStart(10) + Vga::RetraceLength + 1000, {0x00, 0x09}, 74},
  };
  for (const RetraceCase& c : cases) {
    // A fresh machine for each case, so each case's clock starts from its own beginning.
    DisplayMachine fresh;
    fresh.host.WaitUntil(fresh.pc, c.start);
    Palette palette = CountingPalette();
    FadeOut(fresh.platform, palette);
    const std::vector<FadeStep> steps = FadeSteps(fresh.TakeTraceLines());
    ASSERT_EQ(steps.size(), 64u);
    EXPECT_EQ(steps[0].statusReads, c.firstReads);
    for (uint32_t i = 1; i < steps.size(); ++i) {
      // Per this trace, 0x00 is read outside a retrace and 0x09 inside one, so each later step
      // waits only for the next retrace to begin.
      EXPECT_EQ(steps[i].statusReads, (std::vector<uint8_t>{0x00, 0x09})) << "step " << i + 1;
    }
    // Each step loads at the retrace after the previous step's, so step 1 at frame 1 or 11 puts
    // step 64 at frame 64 or 74, with the clock exactly at its start.
    EXPECT_EQ(fresh.host.Now(), Vga::FrameStart(c.endFrame));
  }
}

}  // namespace
}  // namespace vrk::test
