/*
 * Turns the text of the --keys option into scan-code bytes and checks them. ParseKeyScript splits
 * the list at commas and lowers each item. It reads each item as a raw byte through RawByte, or
 * else as a named key pressed and released through NamedKey, and stops at the first item that is
 * neither. CheckKeysKeepTheScreen is then given the parsed list.
 */
#include "hosts/keys/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "common/scan_codes.h"

namespace vrk::hosts {
namespace {

// Takes exactly "0x" or "0X" and two hex digits: "0x1c" gives 0x1C, while "0x1" and "0x1c5" fail
// on the size and "0xg1" fails in from_chars.
bool RawByte(const std::string& item, uint8_t& byte) {
  if (item.size() != 4 || item[0] != '0' || (item[1] != 'x' && item[1] != 'X')) return false;
  const auto [end, error] = std::from_chars(item.data() + 2, item.data() + 4, byte, 16);
  return error == std::errc() && end == item.data() + 4;
}

}  // namespace

KeyBytes NamedKey(const std::string& name) {
  return Keystroke(name);
}

Result<std::vector<KeyBytes>> ParseKeyScript(const std::string& list) {
  std::vector<KeyBytes> keys;
  // An empty list gives no keys, not an error.
  if (list.empty()) return keys;
  std::istringstream items(list);
  std::string item;
  // Each item is lowered before it is matched, so "ESC" and "0X1C" are read as "esc" and "0x1c".
  // The error message still quotes the item as it was written.
  while (std::getline(items, item, ',')) {
    std::string lower;
    for (const char c : item)
      lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    uint8_t byte = 0;
    if (RawByte(lower, byte)) {
      keys.push_back({byte});
    } else if (KeyBytes key = NamedKey(lower); !key.empty()) {
      keys.push_back(std::move(key));
    } else {
      return Error{"--keys: unknown key '" + item + "'"};
    }
  }
  // getline yields no item after a trailing comma, so "a," would pass the loop and is caught here.
  // An empty item anywhere else, as in "a,,b", fails above as an unknown key ''.
  if (list.back() == ',') return Error{"--keys: empty key name at the end"};
  return keys;
}

Status CheckKeysKeepTheScreen(const std::vector<KeyBytes>& keys) {
  // Any byte equal to Esc's make code counts, wherever it stands in any key.
  const bool pressesEsc = std::any_of(keys.begin(), keys.end(), [](const KeyBytes& key) {
    return std::find(key.begin(), key.end(), scan::Esc) != key.end();
  });
  if (!pressesEsc) return {};
  return Error{
      "--keys presses Esc, which ends the viewer, but the screen is taken after the last key: "
      "leave Esc out"};
}

}  // namespace vrk::hosts
