// Bad data files and environments, each through the real viewer: the documented line and status,
// never a crash or a hang. The files are the default data file cut or changed at the place that
// matters, walked the way the viewer reads it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "resources/data_file.h"
#include "resources/logo_decoder.h"
#include "resources/logo_stream_builder.h"
#include "support/run_binary.h"
#include "support/temporary_directory.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr char CannotOpen[] = "ERROR: data file can't be opened\n\r\n\r";
constexpr char ReadError[] = "ERROR: file read error\n\r\n\r";
// A hang fails the case instead of the whole run.
constexpr char Launcher[] = "timeout 60";
constexpr char Unprivileged[] = "setpriv --reuid=65534 --regid=65534 --clear-groups";

Bytes DefaultDataFile() {
  std::ifstream file(VRK_BUILD_DIR "/VRK.NFO", std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The default data file with one extension before the image and a local colour table, so that
// every region of the logo stream is there to be cut.
Bytes EveryRegion() {
  const Bytes plain = DefaultDataFile();
  const size_t separator = vrk::FontSize + 768;  // the default file has no extension
  const size_t codeSize = separator + 10;
  Bytes file(plain.begin(), plain.begin() + separator);
  const Bytes extension = {0x21, 0xF9, 4, 0, 0, 0, 0, 0};
  file.insert(file.end(), extension.begin(), extension.end());
  file.insert(file.end(), plain.begin() + separator, plain.begin() + codeSize);
  file.back() |= 0x87;  // a local table of 256 colours: the global one again
  file.insert(file.end(), plain.begin() + vrk::FontSize, plain.begin() + separator);
  file.insert(file.end(), plain.begin() + codeSize, plain.end());
  return file;
}

// Where each region of EveryRegion() starts.
struct Layout {
  size_t colourTable = vrk::FontSize;
  size_t extension = colourTable + 768;
  size_t separator = extension + 8;
  size_t descriptor = separator + 1;
  size_t localTable = descriptor + 9;
  size_t codeSize = localTable + 768;
  size_t firstBlock = codeSize + 1;
  size_t secondBlock = firstBlock + 1 + 255;
};

Bytes CutAt(size_t size) {
  Bytes file = EveryRegion();
  file.resize(size);
  return file;
}

Bytes WithEmptySubBlockAfterTheFirst() {
  Bytes file = EveryRegion();
  file.insert(file.begin() + static_cast<std::ptrdiff_t>(Layout().secondBlock), 0);
  return file;
}

// The default font before a stream of `pixels` literals, with or without its end code.
Bytes SyntheticImage(uint32_t pixels, bool endCode) {
  vrk::test::CodePacker codes;
  for (uint32_t i = 0; i < pixels; ++i) {
    if (i % 250 == 0) codes.PutTracked(256);
    codes.PutTracked(static_cast<uint16_t>(i % 7));
  }
  if (endCode) codes.PutTracked(257);
  const Bytes stream = vrk::test::SimpleStream(codes);
  Bytes file = DefaultDataFile();
  file.resize(vrk::FontSize);
  file.insert(file.end(), stream.begin(), stream.end());
  return file;
}

void WriteDataFile(const fs::path& directory, const Bytes& bytes) {
  std::ofstream(directory / vrk::DataFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

struct Case {
  const char* name;
  std::function<void(const fs::path& directory)> prepare;
  int status;
  const char* line;           // on standard error; empty for a run that shows the screen
  bool unprivileged = false;  // run as nobody when the tests run as root, who may read anything
};

// A case is known by its name, in test names too (the default would print its memory).
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

std::function<void(const fs::path&)> File(std::function<Bytes()> bytes,
                                          fs::perms perms = fs::perms::owner_read |
                                                            fs::perms::owner_write) {
  return [bytes, perms](const fs::path& directory) {
    WriteDataFile(directory, bytes());
    fs::permissions(directory / vrk::DataFileName, perms);
  };
}

const Case Cases[] = {
    {"Missing", [](const fs::path&) {}, 6, CannotOpen},
    {"WithoutReadPermission", File(DefaultDataFile, fs::perms::owner_write), 6, CannotOpen, true},
    {"WithoutWritePermission", File(DefaultDataFile, fs::perms::owner_read), 6, CannotOpen},
    {"ADirectory",
     [](const fs::path& directory) { fs::create_directory(directory / vrk::DataFileName); }, 6,
     CannotOpen},
    {"Empty", File([] { return Bytes(); }), 7, ReadError},
    {"ShorterThanTheFont", File([] { return CutAt(vrk::FontSize - 1); }), 7, ReadError},
    {"FontOnly", File([] { return CutAt(vrk::FontSize); }), 7, ReadError},
    {"CutInTheColourTable", File([] { return CutAt(Layout().colourTable + 767); }), 7, ReadError},
    {"CutInAnExtension", File([] { return CutAt(Layout().extension + 3); }), 7, ReadError},
    {"CutBeforeTheSeparator", File([] { return CutAt(Layout().separator); }), 7, ReadError},
    {"CutInTheDescriptor", File([] { return CutAt(Layout().descriptor + 8); }), 7, ReadError},
    {"CutInTheLocalTable", File([] { return CutAt(Layout().localTable + 767); }), 7, ReadError},
    {"CutBeforeTheCodeSize", File([] { return CutAt(Layout().codeSize); }), 7, ReadError},
    {"CutBeforeTheImageData", File([] { return CutAt(Layout().firstBlock); }), 7, ReadError},
    {"CutInASubBlock", File([] { return CutAt(Layout().firstBlock + 100); }), 7, ReadError},
    {"EmptySubBlockBeforeTheEndCode", File(WithEmptySubBlockAfterTheFirst), 7, ReadError},
    {"WithoutEndCode", File([] { return SyntheticImage(vrk::LogoSize, false); }), 7, ReadError},
    // Controls: every region present, and what follows the end code is never read.
    {"EveryRegion", File(EveryRegion), 0, ""},
    {"CutAfterTheEndCode", File([] { return CutAt(EveryRegion().size() - 2); }), 0, ""},
    // The pixels past the logo's 80,000 are dropped; the stream is read on to its end code.
    {"DecodesTooMuch", File([] { return SyntheticImage(vrk::LogoSize + 4000, true); }), 0, ""},
};

class BadDataFile : public ::testing::TestWithParam<Case> {};

TEST_P(BadDataFile, GivesItsLineAndStatus) {
  const Case& c = GetParam();
  const vrk::test::TemporaryDirectory directory;
  c.prepare(directory.Path());
  std::string launcher = Launcher;
  if (c.unprivileged && geteuid() == 0) {
    fs::permissions(directory.Path(), fs::perms::others_exec, fs::perm_options::add);
    if (fs::exists(directory.Path() / vrk::DataFileName)) {
      ASSERT_EQ(chown((directory.Path() / vrk::DataFileName).c_str(), 65534, 65534), 0);
    }
    launcher += std::string(" ") + Unprivileged;
  }
  const vrk::test::BinaryRun run =
      vrk::test::RunViewer(directory.Path(), "--host=headless --dir=.", launcher);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.err, c.line);
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Robustness, BadDataFile, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
