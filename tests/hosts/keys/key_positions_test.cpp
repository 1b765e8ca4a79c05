/*
 * Checks that a key named by its USB HID usage and by its web key code string turns into the same
 * PC scan code set 1 bytes for a press and for a release. Each case is looked up both ways, so the
 * two lookups must agree with each other and with the expected bytes. Keys with no place on a PC
 * keyboard, and empty or unknown names, give no bytes. A second test shows two usages sharing one
 * key's bytes.
 */
#include "hosts/keys/key_positions.h"

#include <gtest/gtest.h>

namespace vrk::hosts {
namespace {

// One key named two ways, with the bytes expected when it goes down and when it comes up; both
// byte lists are empty for a key that sends nothing.
struct KeyCase {
  uint32_t usage;
  const char* code;
  KeyBytes make;
  KeyBytes release;
};

TEST(KeyPositions, AKeyByItsUsbUsageOrItsWebNameSendsItsPositionsCodes) {
  const KeyCase cases[] = {
      {0x070029, "Escape", {0x01}, {0x81}},
      {0x070014, "KeyQ", {0x10}, {0x90}},  // Q on QWERTY, A on AZERTY: the position counts
      {0x070045, "F12", {0x58}, {0xD8}},
      {0x07005C, "Numpad4", {0x4B}, {0xCB}},
      {0x070050, "ArrowLeft", {0xE0, 0x4B}, {0xE0, 0xCB}},
      {0x07004F, "ArrowRight", {0xE0, 0x4D}, {0xE0, 0xCD}},
      {0x070052, "ArrowUp", {0xE0, 0x48}, {0xE0, 0xC8}},
      {0x070051, "ArrowDown", {0xE0, 0x50}, {0xE0, 0xD0}},
      {0x070058, "NumpadEnter", {0xE0, 0x1C}, {0xE0, 0x9C}},
      {0x0C00B5, "MediaTrackNext", {0xE0, 0x19}, {0xE0, 0x99}},
      {0x070046, "PrintScreen", {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
      {0x070048, "Pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
      {0x070068, "F13", {}, {}},  // no such key on a PC keyboard
      {0, "", {}, {}},
      {0, "Unidentified", {}, {}},
  };
  // In the cases, a release is the make code with 0x80 added (0x01 to 0x81), kept behind the E0
  // prefix for the extended keys. PrintScreen releases its two halves in reverse order, and
  // Pause's make already holds its own release halves, so it has no release bytes.
  for (const KeyCase& key : cases) {
    SCOPED_TRACE(key.code);
    EXPECT_EQ(Set1BytesForUsage(key.usage, true), key.make);
    EXPECT_EQ(Set1BytesForUsage(key.usage, false), key.release);
    EXPECT_EQ(Set1BytesForCode(key.code, true), key.make);
    EXPECT_EQ(Set1BytesForCode(key.code, false), key.release);
  }
}

// Usage 0x070032 and usage 0x070031 must both give the press bytes of the "Backslash" code.
TEST(KeyPositions, TheIsoKeyBesideEnterIsTheBackslashKey) {
  EXPECT_EQ(Set1BytesForUsage(0x070032, true), Set1BytesForCode("Backslash", true));
  EXPECT_EQ(Set1BytesForUsage(0x070031, true), Set1BytesForCode("Backslash", true));
}

}  // namespace
}  // namespace vrk::hosts
