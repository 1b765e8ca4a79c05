#include "site/site.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "common/data_file_format.h"
#include "common/result.h"
#include "data_file/data_file_verdict.h"
#include "hosts/files/output_file.h"
#include "io/input_file.h"
#include "site/site_server.h"

namespace vrk::nfo {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t DefaultPort = 8080;

// The page's own files; the site is these and the data file, VRK.NFO.
constexpr std::array<const char*, 3> PageFiles = {"index.html", "vrk-info.js", "vrk-info.wasm"};

struct SiteOptions {
  std::string dataFile{};
  std::string directory{};
  bool force = false;
  std::optional<uint16_t> port{};  // serve after writing
};

std::optional<uint16_t> ParsePort(const std::string& text) {
  uint32_t port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port > 65535) {
    return std::nullopt;
  }
  return static_cast<uint16_t>(port);
}

// The options of a command line that site understood.
Result<SiteOptions> SiteOptionsOf(const Arguments& args) {
  SiteOptions options;
  const std::optional<std::string> directory = args.Option("-o");
  if (args.positional.size() != 1 || !directory || directory->empty()) {
    return Error{"site needs VRK.NFO -o DIR"};
  }
  options.dataFile = args.positional[0];
  options.directory = *directory;
  options.force = args.Has("--force");
  if (const std::optional<std::string> port = args.Option("--serve")) {
    const std::string text = port->empty() ? std::to_string(DefaultPort) : *port;
    options.port = ParsePort(text);
    if (!options.port) return Error{"--serve takes a port from 0 to 65535, not '" + text + "'"};
  }
  return options;
}

// Where the page's files are: beside this program in a build tree (web/site/, made by the
// web_page target), else in the installed data directory.
fs::path PageDirectory() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path built = self.parent_path() / "web" / "site";
    if (fs::is_regular_file(built / PageFiles[0], error)) return built;
  }
  return VRK_WEB_DIR;
}

// The outermost of `directory` and its parents that is not there yet: what making it makes.
fs::path FirstMissing(const fs::path& directory) {
  std::error_code error;
  fs::path missing = fs::absolute(directory, error);
  while (missing.has_relative_path() && !fs::exists(missing.parent_path(), error)) {
    missing = missing.parent_path();
  }
  return missing;
}

// Refuses a DIR that is not a directory, and one that holds anything unless force; makes it when
// it is not there, and then says what it made, for a failed site to take away again.
Result<std::optional<fs::path>> PrepareDirectory(const fs::path& directory, bool force) {
  std::error_code error;
  const fs::file_status status = fs::status(directory, error);
  if (!fs::exists(status)) {
    const fs::path made = FirstMissing(directory);
    fs::create_directories(directory, error);
    if (error) return Error{"cannot make the directory '" + directory.string() + "'"};
    return std::optional<fs::path>(made);
  }
  if (!fs::is_directory(status)) return Error{"'" + directory.string() + "' is not a directory"};
  if (!force && !fs::is_empty(directory, error)) {
    return Error{"'" + directory.string() +
                 "' is not empty: --force writes the site into it anyway"};
  }
  if (error) return Error{"cannot read the directory '" + directory.string() + "'"};
  return std::optional<fs::path>();
}

using SiteFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

Error WriteFailure(const fs::path& path, const std::string& why) {
  return {"cannot write '" + path.string() + "': " + why};
}

// Every file of the site into DIR, or none: each is written beside its place first, and they are
// put in place only when all are written. Temporaries not put in place go with their OutputFile.
Status WriteSite(const fs::path& directory, const SiteFiles& files) {
  std::vector<hosts::OutputFile> written;
  for (const auto& [name, bytes] : files) {
    Result<hosts::OutputFile> file = hosts::OutputFile::Open(directory / name);
    if (!file.ok()) return WriteFailure(directory / name, file.error());
    if (const Status wrote = file->Write(bytes); !wrote.ok()) {
      return WriteFailure(directory / name, wrote.error());
    }
    written.push_back(std::move(*file));
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (const Status put = written[i].Commit(); !put.ok()) {
      return WriteFailure(directory / files[i].first, put.error());
    }
  }
  return {};
}

}  // namespace

int RunSite(const Arguments& args) {
  const Result<SiteOptions> parsed = SiteOptionsOf(args);
  if (!parsed.ok()) return Usage(parsed.error());
  const SiteOptions& options = *parsed;
  const Result<std::vector<uint8_t>> dataFile = ReadInput(options.dataFile, DataFileInput);
  if (!dataFile.ok()) return Fail(dataFile.error(), exit_status::Failed);
  const Result<DataFileVerdict> verdict = JudgeDataFile(*dataFile);
  if (!verdict.ok()) {
    return Fail(verdict.ErrorIn(options.dataFile).message, exit_status::CannotCreate);
  }
  if (!verdict->Shown()) {
    for (const std::string& line : VerdictLines(options.dataFile, *verdict)) Fail(line);
    return Fail(options.dataFile + ": vrk-info cannot show this file; no site written");
  }

  const fs::path page = PageDirectory();
  SiteFiles files;
  for (const char* name : PageFiles) {
    Result<std::vector<uint8_t>> bytes = ReadInput(page / name, PageFileInput);
    if (!bytes.ok()) {
      return Fail("the web page is not installed: " + (page / name).string() +
                      " is missing (this vrk-nfo was built without emscripten)",
                  exit_status::Failed);
    }
    files.emplace_back(name, std::move(*bytes));
  }
  files.emplace_back(DataFileName, *dataFile);

  const fs::path directory = options.directory;
  const Result<std::optional<fs::path>> made = PrepareDirectory(directory, options.force);
  if (!made.ok()) return Fail(made.error(), exit_status::CannotCreate);
  if (const Status written = WriteSite(directory, files); !written.ok()) {
    std::error_code ignored;
    if (*made) fs::remove_all(**made, ignored);  // made by this run, so nothing in it is lost
    return Fail(written.error(), exit_status::CannotCreate);
  }
  std::printf("%s: index.html, vrk-info.js, vrk-info.wasm and VRK.NFO, ready for any web server\n",
              directory.c_str());
  return options.port ? ServeSite(files, *options.port) : exit_status::Ok;
}

}  // namespace vrk::nfo
