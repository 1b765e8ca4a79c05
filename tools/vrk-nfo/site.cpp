#include "site.h"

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
#include "data_file_check.h"
#include "hosts/output_file.h"
#include "input_file.h"
#include "site_server.h"

namespace vrk::nfo {
namespace {

namespace fs = std::filesystem;

constexpr int Ok = 0;
constexpr int Failed = 1;
constexpr int UsageError = 64;
constexpr int CannotWrite = 73;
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

bool IsNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

Result<SiteOptions> Parse(const std::vector<std::string>& args) {
  SiteOptions options;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--force") {
      options.force = true;
    } else if (arg == "-o") {
      if (i + 1 == args.size()) return Error{"option -o needs a value"};
      options.directory = args[++i];
    } else if (arg.starts_with("-o=")) {
      options.directory = arg.substr(3);
    } else if (arg == "--serve" || arg.starts_with("--serve=")) {
      // PORT is optional: after --serve, only a number is taken for it.
      std::string port = std::to_string(DefaultPort);
      if (arg != "--serve") {
        port = arg.substr(8);
      } else if (i + 1 < args.size() && IsNumber(args[i + 1])) {
        port = args[++i];
      }
      options.port = ParsePort(port);
      if (!options.port) return Error{"--serve takes a port from 0 to 65535, not '" + port + "'"};
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Error{"unknown option " + arg};
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 1 || options.directory.empty()) {
    return Error{"site needs VRK.NFO -o DIR"};
  }
  options.dataFile = positional[0];
  return options;
}

int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "vrk-nfo: %s\n", message.c_str());
  return status;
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
    if (!file) return WriteFailure(directory / name, file.error());
    if (const Status wrote = file->Write(bytes); !wrote) {
      return WriteFailure(directory / name, wrote.error());
    }
    written.push_back(std::move(*file));
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (const Status put = written[i].Commit(); !put) {
      return WriteFailure(directory / files[i].first, put.error());
    }
  }
  return {};
}

}  // namespace

int RunSite(const std::vector<std::string>& args) {
  const Result<SiteOptions> parsed = Parse(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "vrk-nfo: %s\nTry 'vrk-nfo --help'.\n", parsed.error().c_str());
    return UsageError;
  }
  const SiteOptions& options = *parsed;
  const Result<std::vector<uint8_t>> dataFile = ReadInput(options.dataFile, DataFileInput);
  if (!dataFile.ok()) return Fail(dataFile.error(), Failed);
  if (const std::vector<Problem> problems = CheckDataFile(*dataFile); !problems.empty()) {
    for (const Problem& problem : problems) {
      std::fprintf(stderr, "vrk-nfo: %s: offset %llu: %s\n", options.dataFile.c_str(),
                   static_cast<unsigned long long>(problem.offset), problem.message.c_str());
    }
    return Fail(options.dataFile + ": vrk-info cannot show this file; no site written", Failed);
  }

  const fs::path page = PageDirectory();
  SiteFiles files;
  for (const char* name : PageFiles) {
    Result<std::vector<uint8_t>> bytes = ReadInput(page / name, PageFileInput);
    if (!bytes.ok()) {
      return Fail("the web page is not installed: " + (page / name).string() +
                      " is missing (this vrk-nfo was built without emscripten)",
                  Failed);
    }
    files.emplace_back(name, std::move(*bytes));
  }
  files.emplace_back(DataFileName, *dataFile);

  const fs::path directory = options.directory;
  const Result<std::optional<fs::path>> made = PrepareDirectory(directory, options.force);
  if (!made.ok()) return Fail(made.error(), CannotWrite);
  if (const Status written = WriteSite(directory, files); !written.ok()) {
    std::error_code ignored;
    if (*made) fs::remove_all(**made, ignored);  // made by this run, so nothing in it is lost
    return Fail(written.error(), CannotWrite);
  }
  std::printf("%s: index.html, vrk-info.js, vrk-info.wasm and VRK.NFO, ready for any web server\n",
              directory.c_str());
  return options.port ? ServeSite(files, *options.port) : Ok;
}

}  // namespace vrk::nfo
