/*
 * Names the keys of a PC keyboard and builds the scan-code set 1 bytes they send. A fixed table
 * pairs each name with its code and whether it sends an E0 first, and Find looks a name up in it.
 * KeyChange gives one press or release, with Print Screen and Pause handled apart from the table.
 * Keystroke and KeystrokeWith join such changes into whole keystrokes.
 */
#include "hosts/keys/pc_key.h"

#include <algorithm>
#include <iterator>

#include "common/scan_codes.h"

namespace vrk::hosts {
namespace {

// Grey entries reuse the code of an older key and differ only by the E0 sent before it, as
// "kpenter" and "enter" both send 0x1C. Each name appears once, since Find takes the first match.
constexpr PcKey Keys[] = {
    {"esc", scan::Esc},
    {"1", 0x02},
    {"2", 0x03},
    {"3", 0x04},
    {"4", 0x05},
    {"5", 0x06},
    {"6", 0x07},
    {"7", 0x08},
    {"8", 0x09},
    {"9", 0x0A},
    {"0", 0x0B},
    {"-", 0x0C},
    {"=", 0x0D},
    {"backspace", 0x0E},
    {"tab", 0x0F},
    {"q", 0x10},
    {"w", 0x11},
    {"e", 0x12},
    {"r", 0x13},
    {"t", 0x14},
    {"y", 0x15},
    {"u", 0x16},
    {"i", 0x17},
    {"o", 0x18},
    {"p", 0x19},
    {"[", 0x1A},
    {"]", 0x1B},
    {"enter", 0x1C},
    {"lctrl", 0x1D},
    {"a", 0x1E},
    {"s", 0x1F},
    {"d", 0x20},
    {"f", 0x21},
    {"g", 0x22},
    {"h", 0x23},
    {"j", 0x24},
    {"k", 0x25},
    {"l", 0x26},
    {";", 0x27},
    {"'", 0x28},
    {"`", 0x29},
    {"lshift", 0x2A},
    {"\\", 0x2B},
    {"z", 0x2C},
    {"x", 0x2D},
    {"c", 0x2E},
    {"v", 0x2F},
    {"b", 0x30},
    {"n", 0x31},
    {"m", 0x32},
    {",", 0x33},
    {".", 0x34},
    {"/", 0x35},
    {"rshift", 0x36},
    {"kp*", 0x37},
    {"lalt", 0x38},
    {"space", 0x39},
    {"capslock", 0x3A},
    {"f1", 0x3B},
    {"f2", 0x3C},
    {"f3", 0x3D},
    {"f4", 0x3E},
    {"f5", 0x3F},
    {"f6", 0x40},
    {"f7", 0x41},
    {"f8", 0x42},
    {"f9", 0x43},
    {"f10", 0x44},
    {"numlock", 0x45},
    {"scrolllock", 0x46},
    {"kp7", 0x47},
    {"kp8", scan::Up},  // the cursor keys are the grey twins of the keypad's arrows
    {"kp9", 0x49},
    {"kp-", 0x4A},
    {"kp4", scan::Left},
    {"kp5", 0x4C},
    {"kp6", scan::Right},
    {"kp+", 0x4E},
    {"kp1", 0x4F},
    {"kp2", scan::Down},
    {"kp3", 0x51},
    {"kp0", 0x52},
    {"kp.", 0x53},
    {"intlbackslash", 0x56},
    {"f11", 0x57},
    {"f12", 0x58},
    {"kana", 0x70},
    {"ro", 0x73},
    {"convert", 0x79},
    {"nonconvert", 0x7B},
    {"yen", 0x7D},
    {"prevtrack", 0x10, true},
    {"nexttrack", 0x19, true},
    {"kpenter", 0x1C, true},
    {"rctrl", 0x1D, true},
    {"mute", 0x20, true},
    {"playpause", 0x22, true},
    {"stop", 0x24, true},
    {"volumedown", 0x2E, true},
    {"volumeup", 0x30, true},
    {"kp/", 0x35, true},
    {"ralt", 0x38, true},
    {"home", 0x47, true},
    {"up", scan::Up, true},
    {"pgup", 0x49, true},
    {"left", scan::Left, true},
    {"right", scan::Right, true},
    {"end", 0x4F, true},
    {"down", scan::Down, true},
    {"pgdn", 0x51, true},
    {"insert", 0x52, true},
    {"delete", 0x53, true},
    {"lwin", 0x5B, true},
    {"rwin", 0x5C, true},
    {"menu", 0x5D, true},
    {"power", 0x5E, true},
    {"sleep", 0x5F, true},
};

constexpr std::string_view PrintScreen = "printscreen";
constexpr std::string_view Pause = "pause";

// A linear search by exact name: case matters, so callers pass lower-case names.
const PcKey* Find(std::string_view name) {
  const auto* const key =
      std::find_if(std::begin(Keys), std::end(Keys),
                   [name](const PcKey& candidate) { return candidate.name == name; });
  return key == std::end(Keys) ? nullptr : key;
}

void Append(KeyBytes& bytes, const KeyBytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

}  // namespace

std::span<const PcKey> PcKeys() {
  return Keys;
}

KeyBytes KeyChange(std::string_view name, bool pressed) {
  // The press sends E0 2A E0 37. The release undoes it in reverse order: 0xB7 is 0x37 with the
  // release bit, and 0xAA is 0x2A with it.
  if (name == PrintScreen) {
    return pressed ? KeyBytes{GreyPrefix, 0x2A, GreyPrefix, 0x37}
                   : KeyBytes{GreyPrefix, 0xB7, GreyPrefix, 0xAA};
  }
  // The whole Pause sequence goes out on the press. Its release is empty, so a Keystroke of
  // "pause" is just these six bytes.
  if (name == Pause) return pressed ? KeyBytes{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5} : KeyBytes{};
  const PcKey* const key = Find(name);
  if (key == nullptr) return {};
  // A release sets the top bit of the make code, as "a" sends 0x1E pressed and 0x9E released. A
  // grey key sends E0 before either, as "up" released gives E0 and scan::Up | 0x80.
  const uint8_t byte = pressed ? key->code : static_cast<uint8_t>(key->code | ReleaseBit);
  return key->grey ? KeyBytes{GreyPrefix, byte} : KeyBytes{byte};
}

// An unknown name gives two empty changes, so the result is empty, which callers such as NamedKey
// take as "not known".
KeyBytes Keystroke(std::string_view name) {
  KeyBytes bytes = KeyChange(name, true);
  Append(bytes, KeyChange(name, false));
  return bytes;
}

// The modifier is pressed, the key is pressed and released, and the modifier is released. For
// "lshift" and "a" that is 2A 1E 9E AA. An unknown modifier adds nothing, leaving only the key's
// bytes.
KeyBytes KeystrokeWith(std::string_view modifier, std::string_view key) {
  KeyBytes bytes = KeyChange(modifier, true);
  Append(bytes, Keystroke(key));
  Append(bytes, KeyChange(modifier, false));
  return bytes;
}

// Built from the table at start-up, so it matches what `esc` gives anywhere else.
const KeyBytes EscKeystroke = Keystroke("esc");

}  // namespace vrk::hosts
