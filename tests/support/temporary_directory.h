#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace vrk::test {

// A fresh empty directory, the current directory while the object lives (where the emulated DOS
// finds its files), removed with everything in it afterwards.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vrk-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    path = pattern;
    previous = std::filesystem::current_path();
    std::filesystem::current_path(path);
  }
  ~TemporaryDirectory() {
    std::error_code ignored;  // a destructor must not throw; a leftover directory harms no one
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(path, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& Path() const { return path; }

  // Writes the file `name` in the directory, replacing any file of that name.
  void Write(const std::string& name, std::string_view bytes) const {
    std::ofstream file(path / name, std::ios::binary | std::ios::trunc);
    if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush()) {
      throw std::runtime_error("cannot write " + (path / name).string());
    }
  }
  void Write(const std::string& name, std::span<const uint8_t> bytes) const {
    Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

 private:
  std::filesystem::path path;
  std::filesystem::path previous;
};

}  // namespace vrk::test
