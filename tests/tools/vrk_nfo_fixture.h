#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "../resources/data_file_fixture.h"

namespace vrk::test {

// vrk-nfo run as a user runs it, in the fixture's fresh directory.
inline const std::string DefaultFont = "/usr/share/consolefonts/default8x16.psf.gz";

struct CommandResult {
  int status;
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::vector<uint8_t> SlurpBytes(const std::filesystem::path& path) {
  const std::string text = Slurp(path);
  return {text.begin(), text.end()};
}

inline void WriteBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

class VrkNfoTest : public DataFileFixture {
 protected:
  CommandResult Run(const std::string& command) const {
    const std::string full = "(" + command + ") >'" + (directory / "out.txt").string() + "' 2>'" +
                             (directory / "err.txt").string() + "'";
    const int status = std::system(full.c_str());
    return {WEXITSTATUS(status), Slurp(directory / "out.txt"), Slurp(directory / "err.txt")};
  }
  CommandResult Nfo(const std::string& arguments) const {
    return Run(std::string(VRK_NFO_BINARY) + " " + arguments);
  }
  std::string Path(const std::string& name) const { return (directory / name).string(); }
};

}  // namespace vrk::test
