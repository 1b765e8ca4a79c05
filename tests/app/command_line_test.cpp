/*
 * Runs the built viewer as a separate process in a temporary directory through RunViewer, and
 * checks its exit status and what it prints on standard output and standard error. The tests cover
 * how machine and memory options reach each startup failure, where the data file is looked for,
 * what --dir, --version and --help do, how wrong options are reported, how Esc ends a headless
 * run, and what the trace file records.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_binary.h"
#include "support/temporary_directory.h"

namespace {

using vrk::test::RunViewer;
using vrk::test::TemporaryDirectory;

TEST(CommandLine, MachineSettingsReachEveryStartupFailure) {
  const TemporaryDirectory directory;
  // Each case gives the extra arguments, the status they must end with and the exact text on
  // standard error. The memory sizes 131581 and 131070 are each one byte short of what startup
  // needs, as the startup tests show.
  const struct {
    const char* arguments;
    int status;
    const char* line;
  } cases[] = {
      {"--machine=ega", 3, "ERROR: no VGA card present\n\r\n\r"},
      {"--machine=vga", 4, "ERROR: no VESA support found\n\r\n\r"},
      {"--machine=svga-no101", 5, "ERROR: chosen VESA mode is not supported\n\r\n\r"},
      {"--conventional=131581", 1, "ERROR: not enought memory\n\r\n\r"},
      {"--extended=131070", 1, "ERROR: not enought memory\n\r\n\r"},
      {"", 6, "ERROR: data file can't be opened\n\r\n\r"},
  };
  // With no extra arguments every check passes up to the data file, which the empty directory
  // lacks, so the run ends with 6.
  for (const auto& c : cases) {
    const auto run =
        RunViewer(directory.Path(), std::string("--host=headless --dir=. ") + c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.err, c.line) << c.arguments;
    // A startup failure prints only on standard error.
    EXPECT_EQ(run.out, "") << c.arguments;
  }
}

TEST(CommandLine, DataFileIsLookedForInTheCurrentDirectoryOnly) {
  const TemporaryDirectory directory;
  // A copy of the viewer with a good data file beside it, started from an empty directory.
  const std::filesystem::path home = directory.Path() / "home";
  const std::filesystem::path empty = directory.Path() / "empty";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(empty);
  // The copy of the binary runs from home with a good data file beside it.
  std::filesystem::copy_file(VRK_INFO_BINARY, home / "vrk-info");
  std::filesystem::copy_file(VRK_BUILD_DIR "/VRK.NFO", home / "VRK.NFO");
  // Started from home, the copy finds its data file and ends with 0. The failure that follows
  // therefore comes only from changing the current directory.
  ASSERT_EQ(RunViewer(home, "--host=headless", "", home / "vrk-info").status, 0);
  EXPECT_EQ(RunViewer(empty, "--host=headless --dir=.", "", home / "vrk-info").status, 6)
      << "the data file in the program's own directory must not be used";

  // A directory named VRK.NFO does not count as the data file. It is removed so that the next case
  // can write a file under that name.
  std::filesystem::create_directory(directory.Path() / "VRK.NFO");
  EXPECT_EQ(RunViewer(directory.Path(), "--host=headless --dir=.").status, 6) << "a directory";
  std::filesystem::remove(directory.Path() / "VRK.NFO");

  // A 5000-byte file that can be read but not written still fails to open, with status 6.
  directory.Write("VRK.NFO", std::string(5000, '\0'));
  std::filesystem::permissions(
      directory.Path() / "VRK.NFO",
      std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  EXPECT_EQ(RunViewer(directory.Path(), "--host=headless --dir=.").status, 6)
      << "without write permission";
}

TEST(CommandLine, DirIsTheCurrentDirectoryOfDos) {
  const TemporaryDirectory directory;
  // The data file stands only in pages and under a lower-case name, so the run succeeds only if
  // --dir makes pages the current directory and the name is matched regardless of case.
  std::filesystem::create_directory(directory.Path() / "pages");
  std::filesystem::copy_file(VRK_BUILD_DIR "/VRK.NFO", directory.Path() / "pages" / "vrk.nfo");
  EXPECT_EQ(RunViewer(directory.Path(), "--host=headless --dir=pages").status, 0);

  directory.Write("file", "");
  const struct {
    const char* arguments;
    const char* says;
  } errors[] = {
      {"--dir=missing", "vrk-info: --dir: 'missing' does not exist\n"},
      {"--dir=file", "vrk-info: --dir: 'file' is not a directory\n"},
      {"--dir=pages/vrk.nfo", "vrk-info: --dir: 'pages/vrk.nfo' is not a directory\n"},
      {"--dir=", "vrk-info: --dir takes a directory\n"},
  };
  // Each bad --dir ends with 64, its own message, then the hint to try --help. The third case
  // checks that a path naming a file inside a directory is refused like a plain file.
  for (const auto& e : errors) {
    const auto run = RunViewer(directory.Path(), std::string("--host=headless ") + e.arguments);
    EXPECT_EQ(run.status, 64) << e.arguments;
    EXPECT_EQ(run.err, std::string(e.says) + "Try 'vrk-info --help'.\n") << e.arguments;
  }
}

TEST(CommandLine, VersionComesFromTheBuild) {
  const TemporaryDirectory directory;
  const auto run = RunViewer(directory.Path(), "--version");
  EXPECT_EQ(run.status, 0);
  // The output must be exactly the name and the VRK_VERSION macro, with nothing more.
  EXPECT_EQ(run.out, "vrk-info " VRK_VERSION "\n");
}

TEST(CommandLine, WrongOptionsAreExplained) {
  const TemporaryDirectory directory;
  const struct {
    const char* arguments;
    const char* says;
  } cases[] = {
      {"--bogus", "unknown option '--bogus'"},
      {"--granularity=3", "--granularity takes 1, 2, 4, 8, 16, 32 or 64"},
      {"--machine=cga", "--machine takes svga, vga, ega or svga-no101"},
      {"--extended=lots", "--extended takes a number of bytes"},
      {"--host=headless --keys=up,warp", "unknown key 'warp'"},
      {"--host=headless --keys=esc --screenshot=x.png", "the screen is taken after the last key"},
      {"--host=headless --keys=down,0x01 --text=-", "the screen is taken after the last key"},
      {"--host=headless --keys=0xe0,0x01 --text=x", "the screen is taken after the last key"},
      {"--machine", "--machine needs a value"},
  };
  // Each wrong option ends with 64. The message only has to appear somewhere in standard error,
  // which must also mention --help.
  for (const auto& c : cases) {
    const auto run = RunViewer(directory.Path(), c.arguments);
    EXPECT_EQ(run.status, 64) << c.arguments;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.arguments << ": " << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << c.arguments;
  }
}

TEST(CommandLine, HelpListsTheOptions) {
  const TemporaryDirectory directory;
  const auto run = RunViewer(directory.Path(), "--help");
  EXPECT_EQ(run.status, 0);
  // --help succeeds, and its standard output must name each option in this list.
  for (const char* option :
       {"--machine=", "--granularity=", "--conventional=", "--extended=", "--host=", "--keys=",
        "--screenshot=", "--trace=", "--dir=", "--version"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

// Esc ends the viewer: a list may press it when no screen is to be taken after the last key, and
// its release alone is no Esc.
TEST(CommandLine, EscMayEndAHeadlessRunThatTakesNoScreen) {
  const TemporaryDirectory directory;
  std::filesystem::copy_file(VRK_BUILD_DIR "/VRK.NFO", directory.Path() / "VRK.NFO");
  // Esc in the middle of the list ends the run with 0, even though another key follows it.
  const auto pressed = RunViewer(directory.Path(), "--host=headless --keys=down,esc,down");
  EXPECT_EQ(pressed.status, 0) << pressed.err;
  // A lone 0x81 with text sent to standard output lets the run reach its screen, whose text
  // includes the "> Info" line.
  const auto released = RunViewer(directory.Path(), "--host=headless --keys=0x81 --text=-");
  EXPECT_EQ(released.status, 0) << released.err;
  EXPECT_NE(released.out.find("> Info"), std::string::npos) << released.out;
}

TEST(CommandLine, TraceRecordsEveryInterruptInAndOut) {
  const TemporaryDirectory directory;
  // The vga machine has VESA missing, so the run stops at status 4 after the first checks.
  const auto run = RunViewer(directory.Path(), "--host=headless --machine=vga --trace=trace.txt");
  EXPECT_EQ(run.status, 4);
  const std::string trace = vrk::test::Slurp(directory.Path() / "trace.txt");
  EXPECT_NE(trace.find("alloc conventional 65535 "), std::string::npos);
  // These lines are the BIOS display-combination call AX 1A00 and its answer, AL 1A with BX 0008.
  // The last one is the DOS terminate call, function 4Ch, with the status 04 in AL.
  EXPECT_NE(trace.find("int 10 in  eax=00001A00"), std::string::npos);
  EXPECT_NE(trace.find("int 10 out eax=00001A1A ebx=00000008"), std::string::npos);
  EXPECT_NE(trace.find("int 21 in  eax=00004C04"), std::string::npos) << "ends with its code";
}

}  // namespace
