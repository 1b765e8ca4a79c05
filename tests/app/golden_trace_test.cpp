// One complete headless run of the viewer, its trace compared line by line with the reviewed copy
// in tests/golden/complete_run.trace: every interrupt, port access and allocation, in order. A
// step that is left out, added or moved shows here even where the screen comes out the same.
//
// To change the run on purpose, rewrite the copy and review what changed before committing it:
//   VRK_UPDATE_GOLDEN=1 build/tests/vrk_tests --gtest_filter='GoldenTrace.*'
//   git diff tests/golden/
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/temporary_directory.h"

namespace vrk::test {
namespace {

constexpr char GoldenFile[] = VRK_SOURCE_DIR "/tests/golden/complete_run.trace";
constexpr char Arguments[] = "--host=headless --keys=right,down --trace=run.trace";

// What the golden file says of itself; lines starting with '#' are not part of the trace.
constexpr char Header[] =
    "# vrk-info --host=headless --keys=right,down --trace=FILE, run with the default data file\n"
    "# (build/VRK.NFO): start-up, the screen, Right, Down, Esc, the fade and the way back to DOS.\n"
    "# A line repeated N times in a row is written once, followed by \" x N\".\n"
    "# Rewritten by VRK_UPDATE_GOLDEN=1 build/tests/vrk_tests --gtest_filter='GoldenTrace.*';\n"
    "# review the diff before committing it.\n";

// The trace with each run of identical lines written once, followed by " x " and their count.
std::vector<std::string> Condensed(const std::string& trace) {
  std::vector<std::string> lines;
  std::istringstream stream(trace);
  std::string line;
  std::string previous;
  size_t repeats = 0;
  const auto flush = [&] {
    if (repeats > 0)
      lines.push_back(repeats == 1 ? previous : previous + " x " + std::to_string(repeats));
  };
  while (std::getline(stream, line)) {
    if (repeats > 0 && line == previous) {
      ++repeats;
      continue;
    }
    flush();
    previous = line;
    repeats = 1;
  }
  flush();
  return lines;
}

struct Golden {
  size_t headerLines = 0;
  std::vector<std::string> lines;
};

Golden ReadGolden() {
  Golden golden;
  std::ifstream file(GoldenFile);
  std::string line;
  while (std::getline(file, line)) {
    if (golden.lines.empty() && line.starts_with('#')) {
      ++golden.headerLines;
    } else {
      golden.lines.push_back(line);
    }
  }
  return golden;
}

void WriteGolden(const std::vector<std::string>& lines) {
  std::ofstream file(GoldenFile, std::ios::trunc);
  file << Header;
  for (const std::string& line : lines) file << line << '\n';
}

// Where the run departs from the golden trace: the first line that differs, after the lines
// before it that agree, and the next few lines of each.
std::string Departure(const Golden& golden, const std::vector<std::string>& run) {
  constexpr size_t Context = 4;
  const std::vector<std::string>& expected = golden.lines;
  const size_t at = static_cast<size_t>(
      std::mismatch(expected.begin(), expected.end(), run.begin(), run.end()).first -
      expected.begin());
  std::ostringstream out;
  out << "the run departs from " << GoldenFile << " at its line " << golden.headerLines + at + 1
      << " (- golden, + this run):\n";
  for (size_t i = at - std::min(at, Context); i < at; ++i) out << "    " << expected[i] << '\n';
  for (size_t i = at; i < std::min(expected.size(), at + Context); ++i) {
    out << "  - " << expected[i] << '\n';
  }
  if (at == expected.size()) out << "  - (end of the golden trace)\n";
  for (size_t i = at; i < std::min(run.size(), at + Context); ++i) out << "  + " << run[i] << '\n';
  if (at == run.size()) out << "  + (end of this run's trace)\n";
  return out.str();
}

TEST(GoldenTrace, ACompleteRunMakesEveryCallOfTheReviewedTraceInOrder) {
  const TemporaryDirectory directory;
  std::filesystem::copy_file(VRK_BUILD_DIR "/VRK.NFO", directory.Path() / "VRK.NFO");
  const BinaryRun run = RunViewer(directory.Path(), Arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> trace = Condensed(Slurp(directory.Path() / "run.trace"));

  if (std::getenv("VRK_UPDATE_GOLDEN") != nullptr) {
    WriteGolden(trace);
    GTEST_SKIP() << "rewrote " << GoldenFile << "; review the diff before committing it";
  }
  const Golden golden = ReadGolden();
  ASSERT_FALSE(golden.lines.empty()) << GoldenFile << " is missing or empty";
  EXPECT_TRUE(golden.lines == trace) << Departure(golden, trace);
}

}  // namespace
}  // namespace vrk::test
