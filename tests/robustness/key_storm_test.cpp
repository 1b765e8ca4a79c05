// 100,000 random keys, Pause sequences and raw controller bytes typed into the whole program:
// after every one the screen must show one of the six views that the built-in pages have, reached
// from the one before by at most one step of the navigation table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "hosts/keys/key_script.h"
#include "support/test_data_file.h"
#include "support/test_pc.h"

namespace vrk::test {
namespace {

constexpr uint32_t StormKeys = 100000;
constexpr uint32_t Seed = 20240611;
constexpr uint8_t EscMake = 0x01;

using Screen = std::vector<uint8_t>;

// The screens a run shows each time the program waits for the next key.
std::vector<Screen> ScreensBetweenKeys(std::vector<hosts::KeyBytes> keys) {
  TestPc machine({.keys = std::move(keys), .trace = false});
  std::vector<Screen> screens;
  machine.host.onKeyboardIdle = [&](machine::Pc& pc) {
    if (pc.keyboard().Idle())
      screens.emplace_back(pc.vga().Screen().begin(), pc.vga().Screen().end());
  };
  machine.RunProgram();
  return screens;
}

// The six views, each as the program shows it: topic 1 at its first, second and third part (A, B,
// C), reached with Right and left again with Left, and topics 2 to 4 (D, E, F), reached with Down.
std::map<char, Screen> ViewScreens() {
  const std::vector<std::string> keys = {"right", "right", "left", "left", "down", "down", "down"};
  const std::string views = "ABCBADEF";  // the view before the first key and after each
  std::vector<hosts::KeyBytes> typed;
  for (const std::string& key : keys) typed.push_back(hosts::NamedKey(key));
  const std::vector<Screen> screens = ScreensBetweenKeys(typed);
  std::map<char, Screen> viewScreens;
  EXPECT_GE(screens.size(), views.size());
  for (size_t i = 0; i < std::min(screens.size(), views.size()); ++i) {
    const auto [known, added] = viewScreens.try_emplace(views[i], screens[i]);
    EXPECT_TRUE(added || known->second == screens[i]) << "view " << views[i] << " shows two ways";
  }
  return viewScreens;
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

// Looks at the screen every time the program waits for the next key.
class Watcher {
 public:
  explicit Watcher(std::map<char, Screen> viewScreens) : viewScreens(std::move(viewScreens)) {}

  void KeyboardIdle(machine::Pc& pc) {
    if (pc.keyboard().Idle()) Watch(pc.vga().Screen());
  }

  std::map<char, uint32_t> visits;
  uint32_t keysWatched = 0;

 private:
  // Which of the six views the screen shows, the one before tried first; none when it shows none.
  std::optional<char> ViewOf(std::span<const uint8_t> screen) const {
    const auto shows = [&](char view) { return std::ranges::equal(viewScreens.at(view), screen); };
    if (previous && shows(*previous)) return previous;
    for (const auto& [view, viewScreen] : viewScreens) {
      if (shows(view)) return view;
    }
    return std::nullopt;
  }
  void Watch(std::span<const uint8_t> screen) {
    const std::optional<char> current = ViewOf(screen);
    if (!current) {
      Fail("the screen shows none of the six views");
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

  const std::map<char, Screen> viewScreens;
  std::optional<char> previous;
  bool failed = false;
};

TEST(KeyStorm, EveryKeyLeavesTheProgramInOneOfItsSixViews) {
  const DataFileDirectory directory;
  std::map<char, Screen> viewScreens = ViewScreens();
  std::set<Screen> distinct;
  for (const auto& [view, screen] : viewScreens) distinct.insert(screen);
  ASSERT_EQ(distinct.size(), 6u) << "two of the six views look alike";
  TestPc machine({.keys = RandomKeys(), .trace = false});
  Watcher watcher(std::move(viewScreens));
  machine.host.onKeyboardIdle = [&](machine::Pc& pc) { watcher.KeyboardIdle(pc); };

  const int status = machine.RunProgram();

  EXPECT_EQ(status, 0);  // the storm is over, the host pressed Esc, the program faded out
  EXPECT_EQ(watcher.keysWatched, StormKeys + 1);  // the first view, then one look after every key
  for (const char view : std::string("ABCDEF")) EXPECT_GT(watcher.visits[view], 0u) << view;
}

}  // namespace
}  // namespace vrk::test
