/*
 * Parses a comma-separated key list into the controller bytes of each key. Each item is either a
 * name from a table built once on first use, or a raw byte written 0xNN.
 */
#include "hosts/key_script.h"

#include <cctype>
#include <charconv>
#include <map>
#include <sstream>

namespace vrk::hosts {
namespace {

const std::map<std::string, KeyBytes>& Names() {
  static const std::map<std::string, KeyBytes> names = [] {
    std::map<std::string, KeyBytes> table = {
        {"esc", EscKey},
        {"enter", Press(0x1C)},
        {"space", Press(0x39)},
        {"up", PressGrey(0x48)},
        {"down", PressGrey(0x50)},
        {"left", PressGrey(0x4B)},
        {"right", PressGrey(0x4D)},
        {"f11", Press(0x57)},
        {"f12", Press(0x58)},
        {"pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}},
    };
    // Each row's letters have consecutive codes from the row's start, so "w" is 0x10 + 1 = 0x11
    // and "a" is 0x1E.
    const std::string rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const uint8_t rowStarts[] = {0x10, 0x1E, 0x2C};
    for (int row = 0; row < 3; ++row) {
      for (size_t i = 0; i < rows[row].size(); ++i) {
        table[std::string(1, rows[row][i])] = Press(static_cast<uint8_t>(rowStarts[row] + i));
      }
    }
    for (int digit = 1; digit <= 9; ++digit) {
      // Digits 1 to 9 map to 0x02 to 0x0A, and 0 follows 9 with 0x0B.
      table[std::to_string(digit)] = Press(static_cast<uint8_t>(0x01 + digit));
    }
    table["0"] = Press(0x0B);
    for (int f = 1; f <= 10; ++f) {
      std::string name = "f";
      name += std::to_string(f);  // not "f" + ...: GCC 12 warns wrongly of overlapping copies there
      table[name] = Press(static_cast<uint8_t>(0x3A + f));
    }
    return table;
  }();
  return names;
}

bool RawByte(const std::string& item, uint8_t& byte) {
  // Only exactly two hex digits after the prefix are accepted: "0x1c" gives 0x1C, while "0x1" and
  // "0x100" are refused.
  if (item.size() != 4 || item[0] != '0' || (item[1] != 'x' && item[1] != 'X')) return false;
  const auto [end, error] = std::from_chars(item.data() + 2, item.data() + 4, byte, 16);
  return error == std::errc() && end == item.data() + 4;
}

}  // namespace

KeyBytes NamedKey(const std::string& name) {
  const auto key = Names().find(name);
  return key == Names().end() ? KeyBytes{} : key->second;
}

KeyScript ParseKeyScript(const std::string& list) {
  KeyScript script;
  // This check is needed before list.back() below, which an empty string does not allow.
  if (list.empty()) return script;
  std::istringstream items(list);
  std::string item;
  while (std::getline(items, item, ',')) {
    // The item is lowered so names and the 0x prefix match in any case; the error still quotes the
    // item as written.
    std::string lower;
    for (const char c : item)
      lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    uint8_t byte = 0;
    if (RawByte(lower, byte)) {
      script.keys.push_back({byte});
    } else if (KeyBytes key = NamedKey(lower); !key.empty()) {
      script.keys.push_back(std::move(key));
    } else {
      // Parsing stops at the first unknown item and keeps the keys before it; an empty item
      // between two commas also ends up here.
      script.error = "--keys: unknown key '" + item + "'";
      return script;
    }
  }
  // getline yields no empty item after a trailing comma, so that case is caught here instead.
  if (list.back() == ',') script.error = "--keys: empty key name at the end";
  return script;
}

}  // namespace vrk::hosts
