#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vrk::test {

struct BinaryRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs the viewer with `arguments` (already shell-quoted where needed) in `directory`, started
// through `launcher` when one is given (a command such as `timeout 60` that runs the rest); the
// viewer is the one built unless `binary` names another copy.
inline BinaryRun RunViewer(const std::filesystem::path& directory, const std::string& arguments,
                           const std::string& launcher = "",
                           const std::filesystem::path& binary = VRK_INFO_BINARY) {
  const std::filesystem::path out = directory / ".stdout";
  const std::filesystem::path err = directory / ".stderr";
  const std::string command = "cd '" + directory.string() + "' && " + launcher + " '" +
                              binary.string() + "' " + arguments + " >'" + out.string() + "' 2>'" +
                              err.string() + "'";
  const int raw = std::system(command.c_str());
  BinaryRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = Slurp(out);
  run.err = Slurp(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

}  // namespace vrk::test
