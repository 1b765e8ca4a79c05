#pragma once

#include <cstdint>
#include <vector>

#include "machine/keyboard.h"

namespace hosts {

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

// Esc, pressed and released: what every host types when the user wants to leave.
inline const KeyBytes EscKey = Press(0x01);

inline void Type(machine::Keyboard& keyboard, const KeyBytes& key) {
  for (const uint8_t byte : key) keyboard.Receive(byte);
}

}  // namespace hosts
