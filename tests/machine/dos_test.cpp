/*
 * Tests how the emulated DOS opens files in its host directory. Names match without regard to
 * case, and an exact match wins. Otherwise the first candidate in byte order is taken. A read-only
 * file or a directory in that place refuses the open, and nothing outside settings.directory can
 * be opened. OpenAndRead drives this through the Platform calls a program would make.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temporary_directory.h"
#include "support/test_pc.h"

namespace {

namespace fs = std::filesystem;
using vrk::test::TemporaryDirectory;
using vrk::test::TestPc;

// The first bytes of the file DOS opens as `name` in `settings.directory`; empty when it refuses.
std::string OpenAndRead(const vrk::machine::Settings& settings, const char* name) {
  TestPc machine({.settings = settings});
  vrk::Platform& platform = machine.platform;
  // The bounce buffer is allocated before any file call, and this first allocation is expected at
  // 0.
  EXPECT_EQ(platform.AllocBounceBuffer(), 0u);
  const std::optional<uint16_t> handle = platform.FileOpen(name);
  // A refused open returns an empty string.
  if (!handle) return {};
  const uint32_t destination = *platform.AllocConventional(64);
  const vrk::FileReadResult read = platform.FileRead(*handle, destination, 64);
  // Linear views bytesRead bytes of conventional memory at the destination.
  const auto bytes = platform.Linear(destination, read.bytesRead);
  return std::string(bytes.begin(), bytes.end());
}

TEST(DosOpen, NamesAreCaseInsensitiveAndTheExactNameWins) {
  const struct {
    std::vector<const char*> files;  // each holds its own name
    const char* opened;              // empty: refused
  } cases[] = {
      {{"VRK.NFO"}, "VRK.NFO"},
      {{"vrk.nfo"}, "vrk.nfo"},
      {{"Vrk.Nfo"}, "Vrk.Nfo"},
      {{"vrk.nfo", "VRK.NFO", "Vrk.Nfo"}, "VRK.NFO"},
      {{"vrk.nfo", "vRK.NFO", "Vrk.nfo"}, "Vrk.nfo"},  // no exact name: the first in byte order
      {{"VRK.NF", "VRK.NFO.BAK", "VRK_NFO"}, ""},
  };
  for (const auto& c : cases) {
    const TemporaryDirectory directory;
    for (const char* file : c.files) directory.Write(file, file);
    // Each file's content is its own name, so the bytes read show which file was opened.
    EXPECT_EQ(OpenAndRead({}, "VRK.NFO"), c.opened) << c.files.size() << " files, " << c.files[0];
  }
}

TEST(DosOpen, ChecksApplyToTheFileFound) {
  const TemporaryDirectory directory;
  directory.Write("vrk.nfo", "vrk.nfo");
  fs::permissions(directory.Path() / "vrk.nfo", fs::perms::owner_read);
  // The only match is read-only, so the open is refused rather than falling back.
  EXPECT_EQ(OpenAndRead({}, "VRK.NFO"), "") << "read-only, even for root";
  directory.Write("Vrk.nfo", "Vrk.nfo");
  // "Vrk.nfo" sorts before "vrk.nfo" in byte order and is writable, so it is opened.
  EXPECT_EQ(OpenAndRead({}, "VRK.NFO"), "Vrk.nfo") << "the writable one comes first";
  fs::create_directory(directory.Path() / "VRK.NFO");
  // The exact name now belongs to a directory. It still wins and refuses the open, without trying
  // the other matches.
  EXPECT_EQ(OpenAndRead({}, "VRK.NFO"), "") << "the exact name is a directory";
  EXPECT_EQ(OpenAndRead({}, "vrk.nfo"), "") << "the exact name is read-only";
}

TEST(DosOpen, TheCurrentDirectoryIsTheHostDirectoryOfTheSettings) {
  const TemporaryDirectory working;
  working.Write("VRK.NFO", "working");
  const fs::path mounted = working.Path() / "mounted";
  fs::create_directory(mounted);
  std::ofstream(mounted / "vrk.nfo") << "mounted";
  EXPECT_EQ(OpenAndRead({.directory = mounted}, "VRK.NFO"), "mounted");
  EXPECT_EQ(OpenAndRead({.directory = "mounted"}, "VRK.NFO"), "mounted") << "a relative path";
  // "../" reaches outside the mounted directory and is refused.
  EXPECT_EQ(OpenAndRead({.directory = mounted}, "../VRK.NFO"), "") << "nothing outside it";
  // Default settings use the current directory, which here holds the working file.
  EXPECT_EQ(OpenAndRead({}, "VRK.NFO"), "working");
}

}  // namespace
