#include "hosts/screen_text/screen_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "common/cp437.h"
#include "infoscreen/screen_layout.h"
#include "support/drawn_text.h"
#include "support/font_watching_run.h"
#include "support/view_lines.h"

namespace vrk::hosts {
namespace {

std::string Plain(const std::string& cp437) {
  TextLine line;
  for (const char c : cp437) line.text += Cp437[static_cast<uint8_t>(c)];
  return PlainLine(line, false);
}

std::vector<std::string> PlainLines(const TextGroup& group) {
  std::vector<std::string> lines;
  for (const TextLine& line : group.lines) lines.push_back(PlainLine(line, group.list));
  return lines;
}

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
  const std::vector<View> views = {
      {{}, 'a', 0},       {{"right"}, 'b', 0},        {{"right", "right"}, 'c', 0},
      {{"down"}, 'd', 1}, {{"down", "down"}, 'e', 2}, {{"down", "down", "down"}, 'f', 3}};
  const auto viewLines = test::ViewLines();
  for (const View& view : views) {
    SCOPED_TRACE(std::string("view ") + view.letter);
    const ScreenText text = Read(test::RunWatchingTheFont(view.keys));
    ASSERT_EQ(text.size(), 4u);
    EXPECT_EQ(PlainLines(text[0]), std::vector<std::string>{Plain(TitleText)});
    std::vector<std::string> menu;
    for (int topic = 0; topic < 4; ++topic) {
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
  for (const TextLine& line : ChangedLines(first, members)) heard.push_back(PlainLine(line, false));
  std::vector<std::string> expected = {"Members"};
  const auto viewLines = test::ViewLines();
  for (const std::string& line : viewLines.at('d')) expected.push_back(Plain(line));
  EXPECT_EQ(heard, expected);
  EXPECT_TRUE(ChangedLines(members, members).empty());
  EXPECT_EQ(ChangedLines({}, members).size(), 4 + 1 + expected.size());
}

// A group's region is every pixel of its colour joined to the text's background by their sides:
// through a bend, up to the screen's edges, and not across a corner.
TEST(ScreenText, AGroupIsTheWholeRegionItsTextIsDrawnOn) {
  std::vector<uint8_t> screen(ScreenPixels, 1);
  const auto box = [&screen](uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
                             uint8_t colour) {
    for (uint32_t y = top; y <= bottom; ++y) {
      std::fill(&screen[y * ScreenWidth + left], &screen[y * ScreenWidth + right + 1], colour);
    }
  };
  box(20, 20, 99, 199, 2);  // a U: its arms
  box(300, 20, 379, 199, 2);
  box(20, 200, 379, 239, 2);   // and the bar that joins them
  box(380, 240, 459, 300, 2);  // touches the U at a corner only
  box(561, 401, 639, 479, 3);  // in the screen's corner
  const FontBytes font = test::DefaultFont();
  test::Draw(screen, font, 310, 40, "arm", 0);
  test::Draw(screen, font, 390, 260, "corner", 0);
  test::Draw(screen, font, 570, 420, "edge", 0);
  test::Draw(screen, font, 150, 320, "outside", 0);

  TextRecogniser recogniser(font);
  const ScreenText text = GroupText(screen, recogniser.Recognise(screen));
  using Extent = std::tuple<uint8_t, uint32_t, uint32_t, uint32_t, uint32_t, std::string>;
  std::vector<Extent> extents;
  for (const TextGroup& group : text) {
    extents.emplace_back(group.background, group.left, group.top, group.right, group.bottom,
                         PlainLine(group.lines.front(), false));
  }
  EXPECT_EQ(extents, (std::vector<Extent>{{1, 0, 0, 639, 479, "outside"},
                                          {2, 20, 20, 379, 239, "arm"},
                                          {2, 380, 240, 459, 300, "corner"},
                                          {3, 561, 401, 639, 479, "edge"}}));
}

TEST(ScreenText, AScreenWithoutTextHasNoGroups) {
  const test::FontWatchingRun run = test::RunWatchingTheFont({});
  TextRecogniser recogniser(*run.font);
  std::vector<uint8_t> noise(run.screen.size());
  std::mt19937 random(7);
  for (uint8_t& pixel : noise) pixel = static_cast<uint8_t>(random());
  EXPECT_TRUE(GroupText(noise, recogniser.Recognise(noise)).empty());
  const std::vector<uint8_t> flat(run.screen.size(), 90);
  EXPECT_TRUE(GroupText(flat, recogniser.Recognise(flat)).empty());
  EXPECT_EQ(PlainText({}), "");
}

}  // namespace
}  // namespace vrk::hosts
