#pragma once

#include <cstdint>
#include <vector>

#include "machine/keyboard.h"

namespace vrk::hosts {

// The scan-code set 1 bytes that one key sends to the keyboard controller, press and release.
using KeyBytes = std::vector<uint8_t>;

inline constexpr uint8_t ReleaseBit = 0x80;
inline constexpr uint8_t GreyPrefix = 0xE0;  // the keys an AT keyboard added (cursor block, ...)

inline KeyBytes Press(uint8_t make) {
  return {make, static_cast<uint8_t>(make | ReleaseBit)};
}

inline KeyBytes PressGrey(uint8_t make) {
  return {GreyPrefix, make, GreyPrefix, static_cast<uint8_t>(make | ReleaseBit)};
}

// The bytes of one change of an ordinary key: its code, with the release bit on a release, behind
// an E0 for the grey keys.
inline KeyBytes KeyChange(uint8_t code, bool grey, bool pressed) {
  const uint8_t byte = pressed ? code : static_cast<uint8_t>(code | ReleaseBit);
  return grey ? KeyBytes{GreyPrefix, byte} : KeyBytes{byte};
}

// Two keys send sequences of their own: Print Screen wraps itself in a fake shift, and Pause
// sends its make and break together on the press and nothing on the release.
inline KeyBytes PrintScreenChange(bool pressed) {
  return pressed ? KeyBytes{GreyPrefix, 0x2A, GreyPrefix, 0x37}
                 : KeyBytes{GreyPrefix, 0xB7, GreyPrefix, 0xAA};
}
inline KeyBytes PauseChange(bool pressed) {
  return pressed ? KeyBytes{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5} : KeyBytes{};
}

// Esc, pressed and released: what every host types when the user wants to leave.
inline const KeyBytes EscKey = Press(0x01);

inline void Type(machine::Keyboard& keyboard, const KeyBytes& key) {
  for (const uint8_t byte : key) keyboard.Receive(byte);
}

}  // namespace vrk::hosts
