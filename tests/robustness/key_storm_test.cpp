// 100,000 random keys, Pause sequences and raw controller bytes typed into the whole program:
// after every one the view must be one of the six that the built-in pages have, reached from the
// one before by at most one step of the navigation table.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/program.h"
#include "hosts/key_script.h"
#include "infoscreen/topic_texts.h"
#include "support/test_data_file.h"
#include "support/test_pc.h"

namespace vrk::test {
namespace {

constexpr uint32_t StormKeys = 100000;
constexpr uint32_t Seed = 20240611;
constexpr uint8_t EscMake = 0x01;

// Position of the '$' that opens page `topic` (the one after it closes the page).
uint32_t PageOpening(uint8_t topic) {
  uint32_t position = 0;
  for (uint8_t seen = 1; seen < topic; ++seen) position = PageText.find('$', position + 1);
  return static_cast<uint32_t>(position);
}

// Position of the first byte of line `line` (1-based) of page `topic`.
uint32_t LineStart(uint8_t topic, uint32_t line) {
  uint32_t position = PageOpening(topic) + 1;
  for (uint32_t n = 1; n < line; ++n) position = PageText.find('\0', position) + 1;
  return position;
}

// The six views: which one the state is, with every field as it must be there; none otherwise.
std::optional<char> ViewOf(const ViewState& view) {
  const uint8_t topic = view.currentTopic;
  const bool longPage = topic == 1;
  if (view.topicCount != 4 || topic < 1 || topic > 4 || view.highlightedTopic != topic ||
      view.moreBelow != longPage || view.indicatorShown != longPage) {
    return std::nullopt;
  }
  const uint32_t closing = PageOpening(topic + 1);
  if (!view.scrolled) {
    if (view.viewStart != PageOpening(topic)) return std::nullopt;
    if (!longPage)
      return view.nextLine == closing ? std::optional<char>('B' + topic) : std::nullopt;
    return view.nextLine == LineStart(1, 13) ? std::optional('A') : std::nullopt;
  }
  if (!longPage) return std::nullopt;
  // A later view starts on its first line (after Right) or on the NUL just before it (after Left).
  const auto startsAt = [&](uint32_t line) {
    return view.viewStart == LineStart(1, line) || view.viewStart == LineStart(1, line) - 1;
  };
  if (startsAt(13) && view.nextLine == LineStart(1, 25)) return 'B';
  if (startsAt(25) && view.nextLine == closing) return 'C';
  return std::nullopt;
}

// Where Down, Up, Right and Left lead from each view; any other key leaves the view as it is.
const std::map<char, std::string> Neighbours = {
    {'A', "DB"}, {'B', "DCA"}, {'C', "DB"}, {'D', "EA"}, {'E', "FD"}, {'F', "E"},
};

std::vector<hosts::KeyBytes> RandomKeys() {
  const std::vector<std::string> named = {
      "up", "down", "left", "right", "pause", "enter", "space", "a", "z", "5", "f1", "f12",
  };
  std::mt19937 random(Seed);
  std::vector<hosts::KeyBytes> keys;
  keys.reserve(StormKeys);
  while (keys.size() < StormKeys) {
    if (random() % 3 == 0) {
      const auto byte = static_cast<uint8_t>(random());
      // Esc would end the program before the storm does.
      if (byte != EscMake) keys.push_back({byte});
    } else {
      keys.push_back(hosts::NamedKey(named[random() % named.size()]));
    }
  }
  return keys;
}

// Looks at the program every time it waits for the next key.
class Watcher {
 public:
  explicit Watcher(const Program& program) : program(program) {}

  void KeyboardIdle(machine::Pc& pc) {
    if (pc.keyboard().Idle() && program.Screen() != nullptr) Watch(program.Screen()->view);
  }

  std::map<char, uint32_t> visits;
  uint32_t keysWatched = 0;

 private:
  void Watch(const ViewState& view) {
    const std::optional<char> current = ViewOf(view);
    if (!current) {
      Fail("the state is none of the six views");
    } else if (previous && *current != *previous &&
               Neighbours.at(*previous).find(*current) == std::string::npos) {
      Fail(std::string("view ") + *previous + " went to view " + *current);
    }
    if (current) ++visits[*current];
    previous = current;
    ++keysWatched;
  }
  void Fail(const std::string& what) {
    // One report is enough: after the first fault the rest mostly repeats it.
    if (!failed) ADD_FAILURE() << what << " after key " << keysWatched;
    failed = true;
  }

  const Program& program;
  std::optional<char> previous;
  bool failed = false;
};

TEST(KeyStorm, EveryKeyLeavesTheProgramInOneOfItsSixViews) {
  const DataFileDirectory directory;
  TestPc machine({.keys = RandomKeys(), .trace = false});
  Program program(machine.platform);
  Watcher watcher(program);
  machine.host.onKeyboardIdle = [&](machine::Pc& pc) { watcher.KeyboardIdle(pc); };

  const int status = RunToExit([&] { program.Run(); });

  EXPECT_EQ(status, 0);  // the storm is over, the host pressed Esc, the program faded out
  EXPECT_EQ(watcher.keysWatched, StormKeys + 1);  // the first view, then one look after every key
  for (const char view : std::string("ABCDEF")) EXPECT_GT(watcher.visits[view], 0u) << view;
}

}  // namespace
}  // namespace vrk::test
