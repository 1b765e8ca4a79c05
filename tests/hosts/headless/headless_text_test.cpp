// --text from the outside: the final screen's text in plain form, for every view, beside a
// screenshot or alone, and a file that cannot be written reported as a screenshot is.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/data_file_format.h"
#include "common/utf8.h"
#include "infoscreen/screen_layout.h"
#include "infoscreen/topic_texts.h"
#include "support/run_binary.h"
#include "support/temporary_directory.h"
#include "support/view_lines.h"

namespace vrk::test {
namespace {

const std::string DataDirectory = std::string(" --dir='") + VRK_BUILD_DIR + "'";
const std::string HelpText = "↓ - next topic  ↑ - previos topic  ESC - exit  ↔ - scrolling";

std::string Utf8(const std::string& cp437) {
  std::string text;
  for (const char c : cp437) AppendUtf8(text, Cp437[static_cast<uint8_t>(c)]);
  return text;
}

// The title, the menu with topic `chosen` (from 0) marked, the panel's lines of view `letter`,
// the help bar: each part's lines, a blank line between the parts.
std::string ExpectedText(char letter, int chosen) {
  std::string text = Utf8(TitleText) + "\n\n";
  for (int topic = 0; topic < 4; ++topic) {
    text += (topic == chosen ? "> " : "  ") + std::string(TopicName(topic + 1)) + "\n";
  }
  text += "\n";
  const auto viewLines = ViewLines();
  for (const std::string& line : viewLines.at(letter)) text += Utf8(line) + "\n";
  return text + "\n" + HelpText + "\n";
}

TEST(HeadlessText, EveryViewWritesItsLinesWithTheChosenTopicMarked) {
  struct View {
    std::string keys;
    char letter;
    int chosen;
  };
  const std::vector<View> views = {
      {"", 'a', 0},     {"right", 'b', 0},     {"right,right", 'c', 0},
      {"down", 'd', 1}, {"down,down", 'e', 2}, {"down,down,down", 'f', 3}};
  const TemporaryDirectory directory;
  for (const View& view : views) {
    SCOPED_TRACE("--keys=" + view.keys);
    const BinaryRun run =
        RunViewer(directory.Path(), "--host=headless --text=- --keys=" + view.keys + DataDirectory);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, ExpectedText(view.letter, view.chosen));
  }
}

// The file holds what standard output would, the screenshot beside it is written as without it,
// and an old file at the path is replaced.
TEST(HeadlessText, TextFileGoesBesideTheScreenshot) {
  const TemporaryDirectory directory;
  directory.Write("screen.txt", "an older text\n");
  const BinaryRun run = RunViewer(directory.Path(),
                                  "--host=headless --keys=down --text=screen.txt "
                                  "--screenshot=screen.png" +
                                      DataDirectory);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Slurp(directory.Path() / "screen.txt"), ExpectedText('d', 1));
  ASSERT_EQ(RunViewer(directory.Path(),
                      "--host=headless --keys=down --screenshot=alone.png" + DataDirectory)
                .status,
            0);
  EXPECT_EQ(Slurp(directory.Path() / "screen.png"), Slurp(directory.Path() / "alone.png"));
}

// A text that cannot be written ends the run with 73 and names the file; the screenshot beside it
// is written all the same, and what stands at the path stays as it was.
TEST(HeadlessText, UnwritableTextIsAnOutputFailure) {
  const TemporaryDirectory directory;
  std::filesystem::create_directory(directory.Path() / "folder");
  directory.Write("folder/kept.txt", "kept\n");
  struct Case {
    std::string arguments;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"--text=missing/screen.txt", {"cannot write the text 'missing/screen.txt': "}},
      {"--text=folder --screenshot=screen.png", {"cannot write the text 'folder': "}},
      {"--text=missing/screen.txt --screenshot=missing/screen.png",
       {"cannot write the screenshot 'missing/screen.png': ",
        "cannot write the text 'missing/screen.txt': "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const BinaryRun run =
        RunViewer(directory.Path(), "--host=headless " + c.arguments + DataDirectory);
    EXPECT_EQ(run.status, 73);
    for (const std::string& message : c.messages) {
      EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
  }
  EXPECT_EQ(Slurp(directory.Path() / "folder/kept.txt"), "kept\n");
  EXPECT_TRUE(std::filesystem::exists(directory.Path() / "screen.png"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.Path()), {}), 2)
      << "no temporary file is left behind";
}

// A data file whose font draws nothing leaves a screen of boxes and the logo: no lines at all.
TEST(HeadlessText, AScreenWithoutTextGivesNoLines) {
  const TemporaryDirectory directory;
  std::string dataFile = Slurp(std::filesystem::path(VRK_BUILD_DIR) / DataFileName);
  std::fill_n(dataFile.begin(), FontSize, static_cast<char>(FontKey));
  directory.Write(DataFileName, dataFile);
  const BinaryRun run = RunViewer(directory.Path(), "--host=headless --text=-");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace vrk::test
