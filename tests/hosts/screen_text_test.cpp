/*
 * Checks the layer above the recogniser: GroupText gathers recognised runs into groups of lines in
 * reading order, and PlainLine renders a line. Its list flag adds the "> " or two-space menu
 * marker. ChangedLines gives the lines of a screen that were not on the earlier one, and PlainText
 * renders a whole ScreenText.
 */
#include "hosts/screen_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "infoscreen/screen_layout.h"
#include "machine/cp437.h"
#include "support/font_watching_run.h"
#include "support/view_lines.h"

namespace vrk::hosts {
namespace {

// Expected strings go through the same PlainLine rendering as the ones read, so only the
// recognised code points can differ.
std::string Plain(const std::string& cp437) {
  TextLine line;
  for (const char c : cp437) line.text += machine::Cp437[static_cast<uint8_t>(c)];
  return PlainLine(line, false);
}

// Passing the group's own list flag renders menu lines with their markers.
std::vector<std::string> PlainLines(const TextGroup& group) {
  std::vector<std::string> lines;
  for (const TextLine& line : group.lines) lines.push_back(PlainLine(line, group.list));
  return lines;
}

// A new recogniser for each read, from the font that run read, so no earlier screen affects the
// result.
ScreenText Read(const test::FontWatchingRun& run) {
  TextRecogniser recogniser(*run.font);
  return GroupText(run.screen, recogniser.Recognise(run.screen));
}

struct View {
  std::vector<std::string> keys;
  char letter;
  int chosen;  // the topic marked in the menu, from 0
};

// Every view reads as four groups in reading order: the title, the menu with its chosen topic
// marked, the panel's printed lines, the help bar.
TEST(ScreenText, EveryViewReadsAsTitleMenuPanelAndHelp) {
  // Views 'a' to 'c' are scrolled right inside topic 0; 'd' to 'f' go down, and the chosen topic
  // becomes 1, 2 or 3.
  const std::vector<View> views = {
      {{}, 'a', 0},       {{"right"}, 'b', 0},        {{"right", "right"}, 'c', 0},
      {{"down"}, 'd', 1}, {{"down", "down"}, 'e', 2}, {{"down", "down", "down"}, 'f', 3}};
  const auto viewLines = test::ViewLines();
  for (const View& view : views) {
    SCOPED_TRACE(std::string("view ") + view.letter);
    const ScreenText text = Read(test::RunWatchingTheFont(view.keys));
    // Stops the case before text[0] to text[3] are indexed if fewer than four groups were found.
    ASSERT_EQ(text.size(), 4u);
    EXPECT_EQ(PlainLines(text[0]), std::vector<std::string>{Plain(TitleText)});
    std::vector<std::string> menu;
    for (int topic = 0; topic < 4; ++topic) {
      // TopicName counts topics from 1, while chosen counts from 0.
      menu.push_back((topic == view.chosen ? "> " : "  ") + std::string(TopicName(topic + 1)));
    }
    EXPECT_EQ(PlainLines(text[1]), menu);
    std::vector<std::string> panel;
    for (const std::string& line : viewLines.at(view.letter)) panel.push_back(Plain(line));
    EXPECT_EQ(PlainLines(text[2]), panel);
    EXPECT_EQ(PlainLines(text[3]), std::vector<std::string>{"↓ - next topic  ↑ - previos topic  "
                                                            "ESC - exit  ↔ - scrolling"});
  }
}

// After a key, a reader hears the topic now chosen and the panel's new lines; not the title, the
// help bar or the topic that lost the choice.
TEST(ScreenText, ChangedLinesAreTheNewChoiceAndTheNewPanel) {
  const ScreenText first = Read(test::RunWatchingTheFont({}));
  const ScreenText members = Read(test::RunWatchingTheFont({"down"}));
  std::vector<std::string> heard;
  // Rendered without the list flag, the newly chosen menu line reads "Members" rather than ">
  // Members".
  for (const TextLine& line : ChangedLines(first, members)) heard.push_back(PlainLine(line, false));
  std::vector<std::string> expected = {"Members"};
  const auto viewLines = test::ViewLines();
  for (const std::string& line : viewLines.at('d')) expected.push_back(Plain(line));
  EXPECT_EQ(heard, expected);
  EXPECT_TRUE(ChangedLines(members, members).empty());
  // Against an empty screen every line is new: 1 title, 4 menu lines, the panel's n lines and 1
  // help line, which is 4 + 1 + (1 + n).
  EXPECT_EQ(ChangedLines({}, members).size(), 4 + 1 + expected.size());
}

TEST(ScreenText, AScreenWithoutTextHasNoGroups) {
  const test::FontWatchingRun run = test::RunWatchingTheFont({});
  TextRecogniser recogniser(*run.font);
  std::vector<uint8_t> noise(run.screen.size());
  std::mt19937 random(7);
  // Seeded noise and a flat colour-90 screen must both give no groups, and an empty ScreenText
  // renders as "".
  for (uint8_t& pixel : noise) pixel = static_cast<uint8_t>(random());
  EXPECT_TRUE(GroupText(noise, recogniser.Recognise(noise)).empty());
  const std::vector<uint8_t> flat(run.screen.size(), 90);
  EXPECT_TRUE(GroupText(flat, recogniser.Recognise(flat)).empty());
  EXPECT_EQ(PlainText({}), "");
}

}  // namespace
}  // namespace vrk::hosts
