/*
 * Runs the program on a TestPc under machine settings that make startup fail, and checks the
 * single ERROR line on the console, the exit status, and that the screen is left in text mode.
 * Further tests check that a failing step stops the later steps and their allocations, that a
 * missing data file returns to text mode after graphics was set, and that ErrorExit prints the
 * right message for each code from 1 to 8.
 */
#include <gtest/gtest.h>

#include <string>

#include "display/error_exit.h"
#include "support/temporary_directory.h"
#include "support/test_pc.h"

namespace {

using vrk::test::RunToExit;
using vrk::test::TemporaryDirectory;
using vrk::test::TestPc;

struct Outcome {
  int status = -1;
  std::string console;
};

Outcome RunProgram(TestPc& machine) {
  const int status = machine.RunProgram();
  return {status, machine.Console()};
}

// This is the console form of an error: the message between "ERROR: " and "\n\r\n\r".
std::string Line(const std::string& message) {
  return "ERROR: " + message + "\n\r\n\r";
}

struct StartupCase {
  const char* name;
  vrk::machine::Settings settings;
  bool dataFile;  // a 4096-byte VRK.NFO in the current directory
  int status;
  const char* message;
};

// Lets gtest name a parameter by its name field in test output.
void PrintTo(const StartupCase& c, std::ostream* os) {
  *os << c.name;
}

// Default settings with one field changed, so each case states only what it varies.
vrk::machine::Settings With(void (*change)(vrk::machine::Settings&)) {
  vrk::machine::Settings settings;
  change(settings);
  return settings;
}

class StartupFailure : public testing::TestWithParam<StartupCase> {};

TEST_P(StartupFailure, PrintsOneLineAndEndsWithItsCode) {
  const StartupCase& c = GetParam();
  const TemporaryDirectory directory;
  // The zero-filled file lets startup get past opening the data file. Only the case that fails at
  // the text panel uses it.
  if (c.dataFile) directory.Write("VRK.NFO", std::string(4096, '\0'));
  TestPc machine({.settings = c.settings});
  const Outcome outcome = RunProgram(machine);
  EXPECT_EQ(outcome.status, c.status);
  EXPECT_EQ(outcome.console, Line(c.message));
  EXPECT_EQ(machine.pc.vga().Mode(), vrk::machine::VideoMode::text);
}

// The memory cases sit on their boundaries. 65534 conventional bytes leave no room for the bounce
// buffer. 131581 fails and 131582 passes on to the data file step, and extended memory does the
// same at 131070 and 131071. With a data file present, 194590 extended bytes get past the earlier
// steps but fail when the text panel is allocated, with code 2.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, StartupFailure,
    testing::Values(
        StartupCase{"NoRoomForTheBounceBuffer", With([](auto& s) { s.conventionalFree = 65534; }),
                    false, 1, "not enought memory"},
        StartupCase{"ConventionalOneByteShort", With([](auto& s) { s.conventionalFree = 131581; }),
                    false, 1, "not enought memory"},
        StartupCase{"ConventionalJustEnough", With([](auto& s) { s.conventionalFree = 131582; }),
                    false, 6, "data file can't be opened"},
        StartupCase{"ExtendedOneByteShort", With([](auto& s) { s.extendedFree = 131070; }), false,
                    1, "not enought memory"},
        StartupCase{"ExtendedJustEnough", With([](auto& s) { s.extendedFree = 131071; }), false, 6,
                    "data file can't be opened"},
        StartupCase{"ExtendedShortAtTheTextPanel", With([](auto& s) { s.extendedFree = 194590; }),
                    true, 2, "memory allocation error"},
        StartupCase{"Ega", With([](auto& s) { s.card = vrk::machine::VideoCard::ega; }), false, 3,
                    "no VGA card present"},
        StartupCase{"VgaWithoutVesa", With([](auto& s) { s.card = vrk::machine::VideoCard::vga; }),
                    false, 4, "no VESA support found"},
        StartupCase{"VesaWithoutMode101",
                    With([](auto& s) { s.card = vrk::machine::VideoCard::svgaNo101; }), false, 5,
                    "chosen VESA mode is not supported"},
        StartupCase{"NoDataFile", {}, false, 6, "data file can't be opened"}),
    [](const auto& info) { return std::string(info.param.name); });

// On an EGA card the VGA check fails. The trace holds the int 10 AX 1A00 query, but no VESA query
// AX 4F00 and no 512-byte conventional allocation.
TEST(Startup, FailingStepEndsInitialiseBeforeLaterSteps) {
  const TemporaryDirectory directory;
  vrk::machine::Settings settings;
  settings.card = vrk::machine::VideoCard::ega;
  TestPc machine({.settings = settings});
  const uint32_t conventionalBefore = machine.platform.ConventionalFreeSize();
  RunProgram(machine);
  const std::string trace = machine.TraceText();
  EXPECT_NE(trace.find("int 10 in  eax=00001A00"), std::string::npos);
  EXPECT_EQ(trace.find("eax=00004F00"), std::string::npos) << "no VESA query after the VGA test";
  EXPECT_EQ(trace.find("alloc conventional 512"), std::string::npos);
  // After the run, free conventional memory is lower by exactly BounceBufferSize, so the bounce
  // buffer is the only conventional block still taken.
  EXPECT_EQ(machine.platform.ConventionalFreeSize(), conventionalBefore - vrk::BounceBufferSize);
}

TEST(Startup, MissingDataFileEndsInTextModeAfterGraphicsWasSet) {
  const TemporaryDirectory directory;
  TestPc machine;
  EXPECT_EQ(RunProgram(machine).status, 6);
  const std::string trace = machine.TraceText();
  // AX 4F02 is the VESA set-mode call and AX 0003 sets the BIOS text mode 3. The graphics call
  // must come first.
  const size_t modeSet = trace.find("int 10 in  eax=00004F02");
  const size_t textMode = trace.find("int 10 in  eax=00000003");
  ASSERT_NE(modeSet, std::string::npos);
  ASSERT_NE(textMode, std::string::npos);
  EXPECT_LT(modeSet, textMode);
}

TEST(ErrorExit, PrintsTheMessageOfEachCode) {
  const char* const messages[] = {"not enought memory",
                                  "memory allocation error",
                                  "no VGA card present",
                                  "no VESA support found",
                                  "chosen VESA mode is not supported",
                                  "data file can't be opened",
                                  "file read error",
                                  "DPMI error"};
  // Each code from 1 to 8 gets a fresh machine. messages[code - 1] pairs it with its text, and
  // RunToExit returns the status that ErrorExit ends with.
  for (vrk::ErrorCode code = 1; code <= 8; ++code) {
    TestPc machine;
    EXPECT_EQ(RunToExit([&] { vrk::ErrorExit(machine.platform, code); }), code);
    EXPECT_EQ(machine.Console(), Line(messages[code - 1])) << "code " << code;
  }
}

}  // namespace
