/*
 * Gives the vrk-nfo tests a fixture that runs shell commands and catches each one's exit status,
 * standard output and standard error. Nfo puts the tool's binary in front of its arguments.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/data_file_fixture.h"
#include "support/run_binary.h"

namespace vrk::test {

// vrk-nfo run as a user runs it, in the fixture's fresh directory.
inline const std::string DefaultFont = "/usr/share/consolefonts/default8x16.psf.gz";

struct CommandResult {
  int status;
  std::string out;
  std::string err;
};

inline std::vector<uint8_t> SlurpBytes(const std::filesystem::path& path) {
  const std::string text = Slurp(path);
  return {text.begin(), text.end()};
}

class VrkNfoTest : public DataFileFixture {
 protected:
  CommandResult Run(const std::string& command) const {
    // The parentheses apply both redirections to every command in a compound line, such as a
    // background writer followed by the tool.
    const std::string full = "(" + command + ") >'" + (directory.Path() / "out.txt").string() +
                             "' 2>'" + (directory.Path() / "err.txt").string() + "'";
    // WEXITSTATUS takes the exit code out of the wait status. Each run overwrites out.txt and
    // err.txt in the directory.
    const int status = std::system(full.c_str());
    return {WEXITSTATUS(status), Slurp(directory.Path() / "out.txt"),
            Slurp(directory.Path() / "err.txt")};
  }
  CommandResult Nfo(const std::string& arguments) const {
    return Run(std::string(VRK_NFO_BINARY) + " " + arguments);
  }
  std::string Path(const std::string& name) const { return (directory.Path() / name).string(); }
};

}  // namespace vrk::test
