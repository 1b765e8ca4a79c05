/*
 * Turns a key named by its USB HID usage, or by its KeyboardEvent.code, into the bytes of its
 * press or release. Both lookups search one table of key positions through a shared template given
 * a matching predicate. The found entry's PC key name goes to KeyChange, which makes the bytes.
 * PrintScreen and Pause have rows like any other key. Anything not found gives empty bytes.
 */
#include "hosts/keys/key_positions.h"

#include <algorithm>

namespace vrk::hosts {
namespace {

// Ties the two ways a host names a physical key to the name under which KeyChange knows the PC
// key.
struct KeyPosition {
  uint32_t usage;         // USB HID: page << 16 | usage id
  std::string_view code;  // KeyboardEvent.code; empty where the web has no name of its own
  std::string_view key;   // the PC key's name
};

// The keys of a PC keyboard, and those of newer keyboards that a PC keyboard controller reports.
constexpr KeyPosition Positions[] = {
    {0x070029, "Escape", "esc"},
    {0x07001E, "Digit1", "1"},
    {0x07001F, "Digit2", "2"},
    {0x070020, "Digit3", "3"},
    {0x070021, "Digit4", "4"},
    {0x070022, "Digit5", "5"},
    {0x070023, "Digit6", "6"},
    {0x070024, "Digit7", "7"},
    {0x070025, "Digit8", "8"},
    {0x070026, "Digit9", "9"},
    {0x070027, "Digit0", "0"},
    {0x07002D, "Minus", "-"},
    {0x07002E, "Equal", "="},
    {0x07002A, "Backspace", "backspace"},
    {0x07002B, "Tab", "tab"},
    {0x070014, "KeyQ", "q"},
    {0x07001A, "KeyW", "w"},
    {0x070008, "KeyE", "e"},
    {0x070015, "KeyR", "r"},
    {0x070017, "KeyT", "t"},
    {0x07001C, "KeyY", "y"},
    {0x070018, "KeyU", "u"},
    {0x07000C, "KeyI", "i"},
    {0x070012, "KeyO", "o"},
    {0x070013, "KeyP", "p"},
    {0x07002F, "BracketLeft", "["},
    {0x070030, "BracketRight", "]"},
    {0x070028, "Enter", "enter"},
    {0x0700E0, "ControlLeft", "lctrl"},
    {0x070004, "KeyA", "a"},
    {0x070016, "KeyS", "s"},
    {0x070007, "KeyD", "d"},
    {0x070009, "KeyF", "f"},
    {0x07000A, "KeyG", "g"},
    {0x07000B, "KeyH", "h"},
    {0x07000D, "KeyJ", "j"},
    {0x07000E, "KeyK", "k"},
    {0x07000F, "KeyL", "l"},
    {0x070033, "Semicolon", ";"},
    {0x070034, "Quote", "'"},
    {0x070035, "Backquote", "`"},
    {0x0700E1, "ShiftLeft", "lshift"},
    {0x070031, "Backslash", "\\"},
    {0x070032, "", "\\"},  // the same place on ISO keyboards, where the web names it Backslash too
    {0x07001D, "KeyZ", "z"},
    {0x07001B, "KeyX", "x"},
    {0x070006, "KeyC", "c"},
    {0x070019, "KeyV", "v"},
    {0x070005, "KeyB", "b"},
    {0x070011, "KeyN", "n"},
    {0x070010, "KeyM", "m"},
    {0x070036, "Comma", ","},
    {0x070037, "Period", "."},
    {0x070038, "Slash", "/"},
    {0x0700E5, "ShiftRight", "rshift"},
    {0x070055, "NumpadMultiply", "kp*"},
    {0x0700E2, "AltLeft", "lalt"},
    {0x07002C, "Space", "space"},
    {0x070039, "CapsLock", "capslock"},
    {0x07003A, "F1", "f1"},
    {0x07003B, "F2", "f2"},
    {0x07003C, "F3", "f3"},
    {0x07003D, "F4", "f4"},
    {0x07003E, "F5", "f5"},
    {0x07003F, "F6", "f6"},
    {0x070040, "F7", "f7"},
    {0x070041, "F8", "f8"},
    {0x070042, "F9", "f9"},
    {0x070043, "F10", "f10"},
    {0x070053, "NumLock", "numlock"},
    {0x070047, "ScrollLock", "scrolllock"},
    {0x07005F, "Numpad7", "kp7"},
    {0x070060, "Numpad8", "kp8"},
    {0x070061, "Numpad9", "kp9"},
    {0x070056, "NumpadSubtract", "kp-"},
    {0x07005C, "Numpad4", "kp4"},
    {0x07005D, "Numpad5", "kp5"},
    {0x07005E, "Numpad6", "kp6"},
    {0x070057, "NumpadAdd", "kp+"},
    {0x070059, "Numpad1", "kp1"},
    {0x07005A, "Numpad2", "kp2"},
    {0x07005B, "Numpad3", "kp3"},
    {0x070062, "Numpad0", "kp0"},
    {0x070063, "NumpadDecimal", "kp."},
    {0x070064, "IntlBackslash", "intlbackslash"},
    {0x070044, "F11", "f11"},
    {0x070045, "F12", "f12"},
    {0x070088, "KanaMode", "kana"},
    {0x070087, "IntlRo", "ro"},
    {0x07008A, "Convert", "convert"},
    {0x07008B, "NonConvert", "nonconvert"},
    {0x070089, "IntlYen", "yen"},
    {0x0C00B6, "MediaTrackPrevious", "prevtrack"},
    {0x0C00B5, "MediaTrackNext", "nexttrack"},
    {0x070058, "NumpadEnter", "kpenter"},
    {0x0700E4, "ControlRight", "rctrl"},
    {0x07007F, "AudioVolumeMute", "mute"},
    {0x0C00CD, "MediaPlayPause", "playpause"},
    {0x0C00B7, "MediaStop", "stop"},
    {0x070081, "AudioVolumeDown", "volumedown"},
    {0x070080, "AudioVolumeUp", "volumeup"},
    {0x070054, "NumpadDivide", "kp/"},
    {0x0700E6, "AltRight", "ralt"},
    {0x07004A, "Home", "home"},
    {0x070052, "ArrowUp", "up"},
    {0x07004B, "PageUp", "pgup"},
    {0x070050, "ArrowLeft", "left"},
    {0x07004F, "ArrowRight", "right"},
    {0x07004D, "End", "end"},
    {0x070051, "ArrowDown", "down"},
    {0x07004E, "PageDown", "pgdn"},
    {0x070049, "Insert", "insert"},
    {0x07004C, "Delete", "delete"},
    {0x0700E3, "MetaLeft", "lwin"},
    {0x0700E7, "MetaRight", "rwin"},
    {0x070065, "ContextMenu", "menu"},
    {0x070066, "Power", "power"},
    {0x010082, "Sleep", "sleep"},
    {0x070046, "PrintScreen", "printscreen"},
    {0x070048, "Pause", "pause"},
};

// Returns the first entry that matches accepts, so an earlier row wins over a later one with the
// same usage or code; no match gives empty bytes.
template <typename Matches>
KeyBytes ChangeAt(Matches matches, bool pressed) {
  const auto* const key = std::find_if(std::begin(Positions), std::end(Positions), matches);
  if (key == std::end(Positions)) return {};
  // Only the key name reaches KeyChange, so rows with equal names, such as the two backslash
  // positions, send the same bytes.
  return KeyChange(key->key, pressed);
}

}  // namespace

KeyBytes Set1BytesForUsage(uint32_t usage, bool pressed) {
  // The whole usage, page included, must match: usage id 0xB6 on page 0x07, that is 0x0700B6,
  // finds nothing, while 0x0C00B6 finds prevtrack.
  return ChangeAt([usage](const KeyPosition& key) { return key.usage == usage; }, pressed);
}

// KeyboardEvent.code names a key's place, not what it prints, so the same row is found whatever
// the keyboard layout.
KeyBytes Set1BytesForCode(std::string_view code, bool pressed) {
  // The ISO row 0x070032 has an empty code, so without this check an empty name would match it and
  // send backslash.
  if (code.empty()) return {};
  // Matching is exact and case-sensitive, so "keya" finds nothing while "KeyA" finds the a key.
  return ChangeAt([code](const KeyPosition& key) { return key.code == code; }, pressed);
}

}  // namespace vrk::hosts
