#include "hosts/sdl/set1_scancodes.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <map>

namespace vrk::hosts {
namespace {

struct KeyCase {
  SDL_Scancode scancode;
  KeyBytes make;
  KeyBytes release;
};

TEST(Set1Scancodes, KeysSendTheirPositionsCodes) {
  const KeyCase cases[] = {
      {SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
      {SDL_SCANCODE_Q, {0x10}, {0x90}},  // Q on QWERTY, A on AZERTY: the position counts
      {SDL_SCANCODE_F12, {0x58}, {0xD8}},
      {SDL_SCANCODE_KP_4, {0x4B}, {0xCB}},
      {SDL_SCANCODE_LEFT, {0xE0, 0x4B}, {0xE0, 0xCB}},
      {SDL_SCANCODE_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}},
      {SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
      {SDL_SCANCODE_DOWN, {0xE0, 0x50}, {0xE0, 0xD0}},
      {SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
      {SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}},
      {SDL_SCANCODE_PRINTSCREEN, {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
      {SDL_SCANCODE_PAUSE, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
      {SDL_SCANCODE_F13, {}, {}},  // no such key on a PC keyboard
  };
  for (const KeyCase& key : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(key.scancode));
    EXPECT_EQ(Set1BytesForScancode(key.scancode, true), key.make);
    EXPECT_EQ(Set1BytesForScancode(key.scancode, false), key.release);
  }
}

TEST(Set1Scancodes, EveryOrdinaryKeyHasItsOwnCode) {
  // Two keys with one code would be one key to the program; only the ISO key beside Enter
  // shares the backslash key's place.
  std::map<KeyBytes, SDL_Scancode> seen;
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    if (scancode == SDL_SCANCODE_NONUSHASH) continue;
    const KeyBytes make = Set1BytesForScancode(static_cast<SDL_Scancode>(scancode), true);
    if (make.empty()) continue;
    const auto [where, inserted] = seen.emplace(make, static_cast<SDL_Scancode>(scancode));
    EXPECT_TRUE(inserted) << SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode)) << " and "
                          << SDL_GetScancodeName(where->second);
  }
  EXPECT_GE(seen.size(), 101u);
}

}  // namespace
}  // namespace vrk::hosts
