/*
 * Turns a key named by its USB HID usage, or by its KeyboardEvent.code, into the scan-code set 1
 * bytes of its press or release. Both lookups search one table of key positions. Each position
 * holds a usage, a code name, a set 1 code and a grey flag. The search goes through a shared
 * template that takes a matching predicate and hands the found code to KeyChange. PrintScreen and
 * Pause are not in the table, so they are caught first by usage or by name. Anything not found
 * gives empty bytes.
 */
#include "hosts/key_positions.h"

#include <algorithm>

namespace vrk::hosts {
namespace {

// One physical key, known by two names, and what it sends to the keyboard controller.
struct KeyPosition {
  uint32_t usage;         // USB HID: page << 16 | usage id
  std::string_view code;  // KeyboardEvent.code; empty where the web has no name of its own
  // The code the key sends; a grey key shares it with an older key, and grey tells the two apart.
  uint8_t set1;
  bool grey = false;  // sent behind an E0
};

// The keys of a PC keyboard, and those of newer keyboards that a PC keyboard controller reports.
// The grey keys added by the 101-key keyboard share codes with older keys behind an E0.
constexpr KeyPosition Positions[] = {
    {0x070029, "Escape", 0x01},
    {0x07001E, "Digit1", 0x02},
    {0x07001F, "Digit2", 0x03},
    {0x070020, "Digit3", 0x04},
    {0x070021, "Digit4", 0x05},
    {0x070022, "Digit5", 0x06},
    {0x070023, "Digit6", 0x07},
    {0x070024, "Digit7", 0x08},
    {0x070025, "Digit8", 0x09},
    {0x070026, "Digit9", 0x0A},
    {0x070027, "Digit0", 0x0B},
    {0x07002D, "Minus", 0x0C},
    {0x07002E, "Equal", 0x0D},
    {0x07002A, "Backspace", 0x0E},
    {0x07002B, "Tab", 0x0F},
    {0x070014, "KeyQ", 0x10},
    {0x07001A, "KeyW", 0x11},
    {0x070008, "KeyE", 0x12},
    {0x070015, "KeyR", 0x13},
    {0x070017, "KeyT", 0x14},
    {0x07001C, "KeyY", 0x15},
    {0x070018, "KeyU", 0x16},
    {0x07000C, "KeyI", 0x17},
    {0x070012, "KeyO", 0x18},
    {0x070013, "KeyP", 0x19},
    {0x07002F, "BracketLeft", 0x1A},
    {0x070030, "BracketRight", 0x1B},
    {0x070028, "Enter", 0x1C},
    {0x0700E0, "ControlLeft", 0x1D},
    {0x070004, "KeyA", 0x1E},
    {0x070016, "KeyS", 0x1F},
    {0x070007, "KeyD", 0x20},
    {0x070009, "KeyF", 0x21},
    {0x07000A, "KeyG", 0x22},
    {0x07000B, "KeyH", 0x23},
    {0x07000D, "KeyJ", 0x24},
    {0x07000E, "KeyK", 0x25},
    {0x07000F, "KeyL", 0x26},
    {0x070033, "Semicolon", 0x27},
    {0x070034, "Quote", 0x28},
    {0x070035, "Backquote", 0x29},
    {0x0700E1, "ShiftLeft", 0x2A},
    {0x070031, "Backslash", 0x2B},
    {0x070032, "", 0x2B},  // the same place on ISO keyboards, where the web names it Backslash too
    {0x07001D, "KeyZ", 0x2C},
    {0x07001B, "KeyX", 0x2D},
    {0x070006, "KeyC", 0x2E},
    {0x070019, "KeyV", 0x2F},
    {0x070005, "KeyB", 0x30},
    {0x070011, "KeyN", 0x31},
    {0x070010, "KeyM", 0x32},
    {0x070036, "Comma", 0x33},
    {0x070037, "Period", 0x34},
    {0x070038, "Slash", 0x35},
    {0x0700E5, "ShiftRight", 0x36},
    {0x070055, "NumpadMultiply", 0x37},
    {0x0700E2, "AltLeft", 0x38},
    {0x07002C, "Space", 0x39},
    {0x070039, "CapsLock", 0x3A},
    {0x07003A, "F1", 0x3B},
    {0x07003B, "F2", 0x3C},
    {0x07003C, "F3", 0x3D},
    {0x07003D, "F4", 0x3E},
    {0x07003E, "F5", 0x3F},
    {0x07003F, "F6", 0x40},
    {0x070040, "F7", 0x41},
    {0x070041, "F8", 0x42},
    {0x070042, "F9", 0x43},
    {0x070043, "F10", 0x44},
    {0x070053, "NumLock", 0x45},
    {0x070047, "ScrollLock", 0x46},
    {0x07005F, "Numpad7", 0x47},
    {0x070060, "Numpad8", 0x48},
    {0x070061, "Numpad9", 0x49},
    {0x070056, "NumpadSubtract", 0x4A},
    {0x07005C, "Numpad4", 0x4B},
    {0x07005D, "Numpad5", 0x4C},
    {0x07005E, "Numpad6", 0x4D},
    {0x070057, "NumpadAdd", 0x4E},
    {0x070059, "Numpad1", 0x4F},
    {0x07005A, "Numpad2", 0x50},
    {0x07005B, "Numpad3", 0x51},
    {0x070062, "Numpad0", 0x52},
    {0x070063, "NumpadDecimal", 0x53},
    {0x070064, "IntlBackslash", 0x56},
    {0x070044, "F11", 0x57},
    {0x070045, "F12", 0x58},
    {0x070088, "KanaMode", 0x70},
    {0x070087, "IntlRo", 0x73},
    {0x07008A, "Convert", 0x79},
    {0x07008B, "NonConvert", 0x7B},
    {0x070089, "IntlYen", 0x7D},
    {0x0C00B6, "MediaTrackPrevious", 0x10, true},
    {0x0C00B5, "MediaTrackNext", 0x19, true},
    {0x070058, "NumpadEnter", 0x1C, true},
    {0x0700E4, "ControlRight", 0x1D, true},
    {0x07007F, "AudioVolumeMute", 0x20, true},
    {0x0C00CD, "MediaPlayPause", 0x22, true},
    {0x0C00B7, "MediaStop", 0x24, true},
    {0x070081, "AudioVolumeDown", 0x2E, true},
    {0x070080, "AudioVolumeUp", 0x30, true},
    {0x070054, "NumpadDivide", 0x35, true},
    {0x0700E6, "AltRight", 0x38, true},
    {0x07004A, "Home", 0x47, true},
    {0x070052, "ArrowUp", 0x48, true},
    {0x07004B, "PageUp", 0x49, true},
    {0x070050, "ArrowLeft", 0x4B, true},
    {0x07004F, "ArrowRight", 0x4D, true},
    {0x07004D, "End", 0x4F, true},
    {0x070051, "ArrowDown", 0x50, true},
    {0x07004E, "PageDown", 0x51, true},
    {0x070049, "Insert", 0x52, true},
    {0x07004C, "Delete", 0x53, true},
    {0x0700E3, "MetaLeft", 0x5B, true},
    {0x0700E7, "MetaRight", 0x5C, true},
    {0x070065, "ContextMenu", 0x5D, true},
    {0x070066, "Power", 0x5E, true},
    {0x010082, "Sleep", 0x5F, true},
};

// PrintScreen and Pause have no row in Positions, so their usages are matched before the table is
// searched.
constexpr uint32_t PrintScreenUsage = 0x070046;
constexpr uint32_t PauseUsage = 0x070048;

// Finds the first position that matches accepts, so with a duplicate name or usage the earlier
// entry wins; no match gives empty bytes.
template <typename Matches>
KeyBytes Set1Bytes(Matches matches, bool pressed) {
  const auto* const key = std::find_if(std::begin(Positions), std::end(Positions), matches);
  if (key == std::end(Positions)) return {};
  return KeyChange(key->set1, key->grey, pressed);
}

}  // namespace

// The page sits above bit 16, so the full value must match. For example, usage id 0xB6 on page
// 0x07, that is 0x0700B6, finds nothing, while 0x0C00B6 finds MediaTrackPrevious.
KeyBytes Set1BytesForUsage(uint32_t usage, bool pressed) {
  if (usage == PrintScreenUsage) return PrintScreenChange(pressed);
  if (usage == PauseUsage) return PauseChange(pressed);
  return Set1Bytes([usage](const KeyPosition& key) { return key.usage == usage; }, pressed);
}

KeyBytes Set1BytesForCode(std::string_view code, bool pressed) {
  if (code == "PrintScreen") return PrintScreenChange(pressed);
  if (code == "Pause") return PauseChange(pressed);
  // The ISO row 0x070032 has an empty code, so without this check an empty name would match it and
  // return the Backslash key's bytes.
  if (code.empty()) return {};
  // The match is exact and case-sensitive: "keya" finds nothing, while "KeyA" finds the A key.
  return Set1Bytes([code](const KeyPosition& key) { return key.code == code; }, pressed);
}

}  // namespace vrk::hosts
