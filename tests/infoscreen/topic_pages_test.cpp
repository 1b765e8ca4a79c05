/*
 * Tests the info screen's page navigation. ActOnKey changes the ViewState from a scan code and the
 * page text, and MoveMenuHighlight follows any topic change. RenderPage and UpdateScrollIndicator
 * then draw the result. Page text is a run of pages, each opened by PageMark, with every line
 * ended by '\0'; ViewAt turns a text offset back into a topic and a line. Walk replays keys in the
 * main loop's order: act, move the highlight, render, update the indicator. The last tests feed
 * raw scan-code bytes through the keyboard filter and MainLoop.
 */
#include "infoscreen/topic_pages.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "infoscreen/screen_layout.h"
#include "input/keyboard.h"
#include "support/info_screen_rig.h"

namespace vrk::test {
namespace {

// A view: the topic and the number of the page line it starts with.
struct View {
  uint8_t topic;
  uint32_t firstLine;
  bool operator==(const View&) const = default;
};

constexpr View A{1, 1}, B{1, 13}, C{1, 25}, D{2, 1}, E{3, 1}, F{4, 1};

std::ostream& operator<<(std::ostream& out, const View& view) {
  return out << "topic " << int{view.topic} << " from line " << view.firstLine;
}

// Which page and which line of it a position lies on.
View ViewAt(std::string_view pages, uint32_t position) {
  // Topic 0 stands for positions before the first PageMark. For "$a\0b" at position 3, the loop
  // yields {1, 2}.
  View view{0, 1};
  for (uint32_t p = 0; p < position; ++p) {
    if (pages[p] == PageMark) {
      ++view.topic;
      view.firstLine = 1;
    } else if (pages[p] == '\0') {
      ++view.firstLine;
    }
  }
  return view;
}

class TopicPagesTest : public ::testing::Test {
 protected:
  // One pass of the main loop up to the key wait: the view it draws.
  View Show() {
    // The expected view is derived from nextLine before drawing and must agree with currentTopic.
    const View view = ViewAt(rig.info.pageText, rig.info.view.nextLine);
    EXPECT_EQ(view.topic, rig.info.view.currentTopic);
    RenderPage(rig.info);
    UpdateScrollIndicator(rig.info);
    return view;
  }
  KeyEffect Press(uint8_t key) {
    const KeyEffect effect = ActOnKey(rig.info.view, rig.info.pageText, key);
    if (effect == KeyEffect::topicChanged) MoveMenuHighlight(rig.info);
    return effect;
  }
  // Back to the first view as the screen set-up leaves it, shows it and goes on with keys, each
  // acted on and shown.
  View Walk(const std::vector<uint8_t>& keys) {
    // Resetting to a fresh ViewState with nextLine 1, just after the first PageMark, makes every
    // walk independent of earlier ones.
    rig.info.view = ViewState{};
    rig.info.view.topicCount = 4;
    rig.info.view.nextLine = 1;
    View shown = Show();
    for (const uint8_t key : keys) {
      // Each key of a path must have an effect, so a path that runs into an edge fails here.
      EXPECT_NE(Press(key), KeyEffect::ignored);
      shown = Show();
    }
    return shown;
  }
  // The bar below the panel: outline, band and core, or nothing but the background.
  void ExpectIndicator(bool shown) const {
    if (shown) {
      EXPECT_EQ(rig.ScreenAt(102, 436), TextColour);
      EXPECT_EQ(rig.ScreenAt(636, 441), TextColour);
      EXPECT_EQ(rig.ScreenAt(103, 437), ShadowColour);
      EXPECT_EQ(rig.ScreenAt(104, 438), PanelBackground);
      EXPECT_EQ(rig.ScreenAt(634, 439), PanelBackground);
      return;
    }
    for (uint32_t y = 436; y < 442; ++y) {
      // With no indicator, the whole bar rectangle stays ShadowColour.
      for (uint32_t x = 102; x < 637; ++x) ASSERT_EQ(rig.ScreenAt(x, y), ShadowColour);
    }
  }
  uint8_t PanelAt(uint32_t x, uint32_t y) const {
    return rig.info.panel.Pixels()[y * PanelWidth + x];
  }

  InfoScreenRig rig;
};

struct Transition {
  View from;
  std::vector<uint8_t> path;  // from view A
  uint8_t key;
  std::optional<View> to;  // nothing: the key is ignored
};

TEST_F(TopicPagesTest, SixViewsAndTheirTransitions) {
  const std::vector<uint8_t> toA{}, toB{RightKey}, toC{RightKey, RightKey}, toD{DownKey},
      toE{DownKey, DownKey}, toF{DownKey, DownKey, DownKey};
  // Down and Up change topic and open the new topic at its top, from any scrolled view. Right and
  // Left scroll only within topic 1. Keys at an edge, and other keys, are ignored.
  const Transition table[] = {
      {A, toA, DownKey, D},           {A, toA, UpKey, {}},
      {A, toA, RightKey, B},          {A, toA, LeftKey, {}},
      {B, toB, DownKey, D},           {B, toB, UpKey, {}},
      {B, toB, RightKey, C},          {B, toB, LeftKey, A},
      {C, toC, DownKey, D},           {C, toC, UpKey, {}},
      {C, toC, RightKey, {}},         {C, toC, LeftKey, B},
      {D, toD, DownKey, E},           {D, toD, UpKey, A},
      {D, toD, RightKey, {}},         {D, toD, LeftKey, {}},
      {E, toE, DownKey, F},           {E, toE, UpKey, D},
      {E, toE, RightKey, {}},         {E, toE, LeftKey, {}},
      {F, toF, DownKey, {}},          {F, toF, UpKey, E},
      {F, toF, RightKey, {}},         {F, toF, LeftKey, {}},
      {A, toA, 0x1C /* Enter */, {}}, {D, toD, 0x39 /* space */, {}},
  };
  for (const Transition& row : table) {
    SCOPED_TRACE(::testing::Message() << "from " << row.from << ", key " << int{row.key});
    ASSERT_EQ(Walk(row.path), row.from);
    // The snapshot lets an ignored key be checked to leave the whole ViewState unchanged.
    const ViewState before = rig.info.view;
    const KeyEffect effect = Press(row.key);
    if (!row.to) {
      EXPECT_EQ(effect, KeyEffect::ignored);
      EXPECT_EQ(rig.info.view, before);
      continue;
    }
    // A key that keeps the topic counts as a scroll; any other key counts as a topic change.
    EXPECT_EQ(effect,
              row.to->topic == row.from.topic ? KeyEffect::scrolled : KeyEffect::topicChanged);
    EXPECT_EQ(Show(), *row.to);
    EXPECT_EQ(rig.info.view.highlightedTopic, row.to->topic);
    EXPECT_EQ(rig.info.view.indicatorShown, row.to->topic == 1);
    ExpectIndicator(row.to->topic == 1);
    EXPECT_EQ(rig.info.view.scrolled, row.to->firstLine > 1);
  }
}

TEST_F(TopicPagesTest, EscLeavesFromEveryView) {
  for (const auto& path : {std::vector<uint8_t>{},
                           {RightKey},
                           {RightKey, RightKey},
                           {DownKey},
                           {DownKey, DownKey},
                           {DownKey, DownKey, DownKey}}) {
    Walk(path);
    EXPECT_EQ(Press(EscKey), KeyEffect::leave);
  }
}

TEST_F(TopicPagesTest, TheFirstViewShowsTheTitleAtRowFiveAndTheNoticeAtRow38) {
  EXPECT_EQ(Walk({}), A);
  // The title follows 21 blanks, each GlyphPitch wide, after the left margin at x 10. Row 21 is
  // below the 16 text rows, so only the shadow, one row lower, reaches it.
  const uint32_t titleX = 10 + 21 * GlyphPitch;  // after the 21 blanks
  EXPECT_EQ(PanelAt(titleX, 4), PanelBackground);
  EXPECT_EQ(PanelAt(titleX, 5), TextColour);
  EXPECT_EQ(PanelAt(titleX + 9, 21), ShadowColour);
  EXPECT_EQ(PanelAt(10, 37), PanelBackground);
  EXPECT_EQ(PanelAt(10, 38), TextColour);
  EXPECT_TRUE(rig.info.view.moreBelow);
}

// Pages of numbered lines: "" for an empty line.
std::string Pages(const std::vector<std::vector<std::string>>& pages) {
  // For example, Pages({{"a", ""}}) gives "$a\0\0$".
  std::string text = "$";
  for (const auto& page : pages) {
    for (const std::string& line : page) text += line + '\0';
    text += '$';
  }
  return text;
}

std::vector<std::string> Numbered(uint32_t count) {
  std::vector<std::string> lines;
  for (uint32_t n = 1; n <= count; ++n) lines.push_back("line " + std::to_string(n));
  return lines;
}

TEST_F(TopicPagesTest, LeftAfterAScrollOntoAnEmptyLineGoesBackElevenLines) {
  std::vector<std::string> page = Numbered(20);
  page[12] = "";  // line 13 opens the second view
  const std::string text = Pages({page, Numbered(3)});
  rig.info.pageText = text;
  rig.info.view.topicCount = 2;
  EXPECT_EQ(Walk({RightKey}), (View{1, 13}));
  EXPECT_EQ(text[rig.info.view.viewStart], '\0');
  EXPECT_EQ(Press(LeftKey), KeyEffect::scrolled);
  EXPECT_EQ(Show(), (View{1, 2}));
  EXPECT_TRUE(rig.info.view.scrolled);
  EXPECT_EQ(Press(LeftKey), KeyEffect::scrolled);
  EXPECT_EQ(Show(), (View{1, 1}));
  EXPECT_FALSE(rig.info.view.scrolled);
}

TEST_F(TopicPagesTest, UpFromAScrolledLaterPageShowsThePreviousPageFromItsTop) {
  const std::string text = Pages({Numbered(3), Numbered(30)});
  rig.info.pageText = text;
  rig.info.view.topicCount = 2;
  EXPECT_EQ(Walk({DownKey, RightKey, RightKey}), (View{2, 25}));
  EXPECT_TRUE(rig.info.view.indicatorShown);
  EXPECT_EQ(Press(UpKey), KeyEffect::topicChanged);
  EXPECT_EQ(Show(), (View{1, 1}));
  EXPECT_FALSE(rig.info.view.scrolled);
}

TEST_F(TopicPagesTest, APageOfTwelveLinesFillsOneViewWithoutIndicator) {
  // Exactly 12 lines fill one view, so nextLine stops on the next PageMark. Right is then ignored
  // and moreBelow is false.
  const std::string text = Pages({Numbered(12), Numbered(13)});
  rig.info.pageText = text;
  rig.info.view.topicCount = 2;
  EXPECT_EQ(Walk({}), (View{1, 1}));
  EXPECT_FALSE(rig.info.view.moreBelow);
  EXPECT_EQ(text[rig.info.view.nextLine], PageMark);
  EXPECT_EQ(Press(RightKey), KeyEffect::ignored);
  EXPECT_EQ(Press(DownKey), KeyEffect::topicChanged);
  EXPECT_EQ(Show(), (View{2, 1}));
  EXPECT_TRUE(rig.info.view.moreBelow);
}

TEST_F(TopicPagesTest, TwelvePrintedLinesAreCutAtThePanel) {
  const std::string text = Pages({Numbered(12)});
  rig.info.pageText = text;
  rig.info.view.topicCount = 1;
  Walk({});
  // The twelfth line's shadow would start on row 4 + 11 * 17 + 2 = 193 and end past row 204.
  EXPECT_EQ(PanelAt(18, 204), ShadowColour);
  // The cut shadow must not write past the panel.
  EXPECT_TRUE(rig.PanelGuardIntact());
}

// Each key is typed as make then break bytes, the arrow keys with their 0xE0 prefixes. A break is
// the make code with bit 7 set.
constexpr std::initializer_list<uint8_t> Down{0xE0, 0x50, 0xE0, 0xD0}, Up{0xE0, 0x48, 0xE0, 0xC8},
    Right{0xE0, 0x4D, 0xE0, 0xCD}, Esc{0x01, 0x81};

TEST_F(TopicPagesTest, KeysTypedDuringARedrawWaitInOrder) {
  InstallKeyboardFilter(rig.machine.platform);
  for (const auto& key : {Down, Up, Right}) rig.machine.Type(key);
  // Keys typed before RenderPage must survive its wait and stay in the buffer.
  RenderPage(rig.info);
  // Taken from the controller while the panel went through the display window.
  EXPECT_FALSE(rig.machine.pc.keyboard().BufferEmpty());
  std::vector<uint8_t> scanCodes;
  KeyState& keys = rig.info.keys;
  // PollKey is called until keyReady clears. Prefixes and break codes never appear, only the three
  // make codes.
  for (PollKey(rig.machine.platform, keys); keys.keyReady; PollKey(rig.machine.platform, keys)) {
    scanCodes.push_back(keys.scanCode);
  }
  EXPECT_EQ(scanCodes, (std::vector<uint8_t>{DownKey, UpKey, RightKey}));
}

TEST_F(TopicPagesTest, MainLoopActsOnEveryKeyTypedAheadUntilEsc) {
  InstallKeyboardFilter(rig.machine.platform);
  for (const auto& key : {Down, Up, Right, Right, Esc}) rig.machine.Type(key);
  int idlePolls = 0;
  // The idle hook throws after 100 idle polls, so a loop that keeps waiting after Esc fails
  // instead of hanging.
  rig.machine.host.onKeyboardIdle = [&](machine::Pc&) {
    if (++idlePolls > 100) throw std::runtime_error("MainLoop still waits after Esc");
  };
  MainLoop(rig.info);
  EXPECT_EQ(ViewAt(PageText, rig.info.view.viewStart), (View{1, 25}));
  EXPECT_EQ(rig.info.view.highlightedTopic, 1);
  EXPECT_TRUE(rig.info.view.indicatorShown);
}

}  // namespace
}  // namespace vrk::test
