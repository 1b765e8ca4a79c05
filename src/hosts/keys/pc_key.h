#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "machine/keyboard.h"

namespace vrk::hosts {

// The scan-code set 1 bytes that keys send to the keyboard controller.
using KeyBytes = std::vector<uint8_t>;

inline constexpr uint8_t ReleaseBit = 0x80;
inline constexpr uint8_t GreyPrefix = 0xE0;  // the keys an AT keyboard added (cursor block, ...)

// A key of a PC keyboard: the name hosts and users know it by (lower case; what it prints
// unshifted on a US keyboard where it prints something), the code it sends, and whether it sends
// that behind an E0, as the grey keys that the 101-key keyboard added beside older ones do.
struct PcKey {
  std::string_view name;
  uint8_t code;
  bool grey = false;
};

// Every key of the table, each code once. Print Screen ("printscreen") and Pause ("pause") send
// sequences of their own and are not in it, though every function below knows them.
std::span<const PcKey> PcKeys();

// The bytes of one change of the named key: its code, with the release bit on a release, behind
// an E0 for the grey keys. Print Screen wraps itself in a fake shift; Pause sends its make and
// break together on the press and nothing on the release. Empty for a name not known.
KeyBytes KeyChange(std::string_view name, bool pressed);
// The named key pressed and released; empty for a name not known.
KeyBytes Keystroke(std::string_view name);
// `key` pressed and released while `modifier` is held.
KeyBytes KeystrokeWith(std::string_view modifier, std::string_view key);

// Esc, pressed and released: what every host types when the user wants to leave.
extern const KeyBytes EscKeystroke;

inline void Type(machine::Keyboard& keyboard, const KeyBytes& key) {
  for (const uint8_t byte : key) keyboard.Receive(byte);
}

}  // namespace vrk::hosts
