/*
 * Checks the table of named PC keys and what is built from it. Each entry has a name, a code below
 * the release bit and a grey flag. KeyChange turns a name into press or release bytes, with E0 in
 * front for grey keys. KeystrokeWith nests one key inside a modifier, and ParseKeyScript reads the
 * --keys names through the same table.
 */
#include "hosts/keys/pc_key.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "hosts/keys/key_script.h"

namespace vrk::hosts {
namespace {

// A code may appear twice only if one entry is grey, since (code, grey) must be unique. Keeping
// codes below ReleaseBit means adding the bit for a release can never produce another key's press
// code.
TEST(PcKey, EachNameAndEachCodeIsInTheTableOnce) {
  std::set<std::string_view> names;
  std::set<std::pair<uint8_t, bool>> codes;
  for (const PcKey& key : PcKeys()) {
    EXPECT_TRUE(names.insert(key.name).second) << key.name;
    EXPECT_TRUE(codes.insert({key.code, key.grey}).second) << key.name;
    EXPECT_LT(key.code, ReleaseBit) << key.name;
  }
}

TEST(PcKey, ChangesAreTheCodeWithTheReleaseBitBehindE0ForGreyKeys) {
  const struct {
    std::string_view name;
    KeyBytes press;
    KeyBytes release;
  } cases[] = {
      {"esc", {0x01}, {0x81}},
      {"a", {0x1E}, {0x9E}},
      {"f12", {0x58}, {0xD8}},
      {"up", {0xE0, 0x48}, {0xE0, 0xC8}},
      {"kpenter", {0xE0, 0x1C}, {0xE0, 0x9C}},
      {"printscreen", {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
      {"pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
      {"warp", {}, {}},
  };
  // "warp" is not a name in the table, so both of its changes come back empty.
  for (const auto& c : cases) {
    EXPECT_EQ(KeyChange(c.name, true), c.press) << c.name;
    EXPECT_EQ(KeyChange(c.name, false), c.release) << c.name;
  }
}

TEST(PcKey, KeystrokesPressAndReleaseInsideTheirModifier) {
  EXPECT_EQ(EscKeystroke, (KeyBytes{0x01, 0x81}));
  // The modifier goes down first and comes up last: 0x2A press, 0x02 press, 0x82 release, 0xAA
  // release. In the script, the capitalised "Left" is still accepted, and each item becomes one
  // press-and-release entry; Pause's entry is only its make bytes.
  EXPECT_EQ(KeystrokeWith("lshift", "1"), (KeyBytes{0x2A, 0x02, 0x82, 0xAA}));
  // --keys' names are the table's.
  EXPECT_EQ(
      *ParseKeyScript("pause,Left"),
      (std::vector<KeyBytes>{{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {0xE0, 0x4B, 0xE0, 0xCB}}));
}

}  // namespace
}  // namespace vrk::hosts
