/*
 * Runs the viewer once on a data file and returns the screenshot it ends on, or why there is none.
 * A scratch directory is made first, and the data file is copied into it as the viewer's DOS
 * directory. A headless host presses the keys and writes the screenshot there, and the program's
 * console goes to memory for error messages. The scratch directory is declared before everything
 * else, so it is removed only after the screenshot has been read.
 */
#include "preview.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "hosts/headless_host.h"
#include "hosts/key_script.h"
#include "machine/fault.h"
#include "resources/data_file.h"
#include "run/run_program.h"

namespace vrk::nfo {
namespace {

constexpr char ScreenshotName[] = "screen.png";

// The viewer reads VRK.NFO from the current directory of DOS: for the run, that is a private
// directory holding a copy of the file (and the screenshot), removed afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    // mkdtemp fills in the X's in place; when it fails, path stays empty, which Preview checks.
    std::string pattern = (std::filesystem::temp_directory_path() / "vrk-nfo-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~ScratchDirectory() {
    // The error_code form keeps a failing removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // Empty when no directory could be made.
  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

// What the program printed on its console, the way DOS would have shown it.
class Console {
 public:
  // open_memstream keeps text and size up to date on each fflush or fclose; when it fails, file is
  // null.
  Console() : file(open_memstream(&text, &size)) {}
  ~Console() {
    if (file != nullptr) std::fclose(file);
    std::free(text);
  }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Without a memory stream, the program's console output still goes somewhere.
  std::FILE* File() { return file != nullptr ? file : stderr; }
  std::string Text() {
    // The flush is what makes text and size current. Line ends after the last line are cut, so the
    // text fits on the same line after "status N: ".
    if (file == nullptr || std::fflush(file) != 0) return {};
    std::string printed(text, size);
    while (!printed.empty() && (printed.back() == '\n' || printed.back() == '\r')) {
      printed.pop_back();
    }
    return printed;
  }

 private:
  char* text = nullptr;
  size_t size = 0;
  std::FILE* file;
};

bool WriteDataFile(const std::filesystem::path& directory, std::span<const uint8_t> bytes) {
  std::ofstream file(directory / DataFileName, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // This is false when opening or writing failed, because a failed stream stays failed through the
  // flush.
  return static_cast<bool>(file.flush());
}

}  // namespace

PreviewResult Preview(std::span<const uint8_t> dataFile, const std::string& keys) {
  PreviewResult result;
  const ScratchDirectory scratch;
  if (scratch.Path().empty() || !WriteDataFile(scratch.Path(), dataFile)) {
    result.error = "cannot make a directory to run the viewer in";
    return result;
  }
  const std::filesystem::path screenshot = scratch.Path() / ScreenshotName;
  // The keys are taken as already valid, so any parse failure is not looked at here.
  hosts::HeadlessHost host(hosts::ParseKeyScript(keys).keys, screenshot.string());
  Console console;
  try {
    machine::Trace trace;
    const machine::Settings settings{.directory = scratch.Path()};
    // A nonzero status is reported with what the program printed.
    if (const int status = RunProgram(settings, host, trace, console.File()); status != 0) {
      result.error =
          "the viewer stops with status " + std::to_string(status) + ": " + console.Text();
      return result;
    }
  } catch (const machine::MachineFault& fault) {
    result.error = std::string("the viewer stops with an internal fault: ") + fault.what();
    return result;
  }
  // The host's own failure, such as one writing the screenshot, is checked before the screenshot
  // is looked for.
  if (!host.OutputError().empty()) {
    result.error = host.OutputError();
    return result;
  }
  std::ifstream png(screenshot, std::ios::binary);
  // With no screenshot file, the host never took the screen.
  if (!png) {
    result.error = "the keys end the viewer before the screen could be taken";
    return result;
  }
  // The PNG is read while the scratch directory still exists; it goes when scratch is destroyed on
  // return.
  result.png.assign(std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>());
  return result;
}

}  // namespace vrk::nfo
