/*
 * Tests ChooseDosDirectory, which picks the host directory for the emulated DOS. A non-empty
 * request is returned as given if it names a directory, and is refused with a message otherwise.
 * With no request, the working directory "." wins when it has a VRK.NFO entry in any case, even a
 * directory of that name. The installed directory is chosen only when it alone has one, and "." is
 * returned when neither has one.
 */
#include "launcher/dos_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temporary_directory.h"
#include "support/test_data_file.h"
#include "support/test_pc.h"

namespace {

namespace fs = std::filesystem;
using vrk::test::TemporaryDirectory;

TEST(DosDirectory, WorkingDirectoryFirstThenTheInstalledOne) {
  enum Holds { nothing, dataFile, lowerCaseFile, directoryOfThatName };
  const struct {
    const char* name;
    Holds working;
    Holds installed;
    const char* chosen;
  } cases[] = {
      {"both hold one", dataFile, dataFile, "."},
      {"a lower-case name counts", lowerCaseFile, dataFile, "."},
      {"a directory of that name is the user's to fix", directoryOfThatName, dataFile, "."},
      {"only the installed one holds one", nothing, lowerCaseFile, "installed"},
      {"neither holds one", nothing, nothing, "."},
  };
  for (const auto& c : cases) {
    const TemporaryDirectory working;
    const fs::path installed = working.Path() / "installed";
    fs::create_directory(installed);
    for (const auto& [holds, where] :
         {std::pair{c.working, working.Path()}, {c.installed, installed}}) {
      if (holds == dataFile) std::ofstream(where / "VRK.NFO") << "x";
      if (holds == lowerCaseFile) std::ofstream(where / "vrk.nfo") << "x";
      if (holds == directoryOfThatName) fs::create_directory(where / "VRK.NFO");
    }
    // An empty request stands for no --dir.
    const vrk::Result<fs::path> chosen = vrk::ChooseDosDirectory("", installed);
    ASSERT_TRUE(chosen.ok()) << c.name << ": " << chosen.error();
    EXPECT_EQ(*chosen, std::string(c.chosen) == "." ? fs::path(".") : installed) << c.name;
  }
}

TEST(DosDirectory, DirMustNameADirectory) {
  const TemporaryDirectory working;
  working.Write("VRK.NFO", "x");
  fs::create_directory(working.Path() / "pages");
  // The request comes back unchanged, and the installed path plays no part.
  EXPECT_EQ(vrk::ChooseDosDirectory("pages", "/nonexistent").value(), "pages");
  const std::pair<const char*, const char*> refused[] = {
      {"missing", "--dir: 'missing' does not exist"},
      {"VRK.NFO", "--dir: 'VRK.NFO' is not a directory"},
  };
  for (const auto& [requested, message] : refused) {
    const vrk::Result<fs::path> chosen = vrk::ChooseDosDirectory(requested, "/nonexistent");
    ASSERT_FALSE(chosen.ok()) << requested;
    EXPECT_EQ(chosen.error(), message);
  }
}

TEST(DosDirectory, ProgramRunsFromTheInstalledDataFileUnderAnyCase) {
  const TemporaryDirectory working;
  const fs::path installed = working.Path() / "share";
  fs::create_directory(installed);
  // The mixed-case name is still found when the program runs from the installed directory.
  working.Write("share/Vrk.Nfo", vrk::test::TestDataFile(true));

  vrk::machine::Settings settings;
  settings.directory = vrk::ChooseDosDirectory("", installed).value();
  vrk::test::TestPc machine({.settings = settings});
  // The console output is shown when the run does not return 0.
  EXPECT_EQ(machine.RunProgram(), 0) << machine.Console();
}

}  // namespace
