#include "hosts/terminal/key_decoder.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace vrk::hosts {
namespace {

constexpr uint8_t Esc = 0x1B;
constexpr uint8_t Bel = 0x07;
constexpr uint8_t LeftShift = 0x2A;
constexpr uint8_t LeftCtrl = 0x1D;
// Parameters kept of a CSI sequence: keys have a few, and longer reports are dropped anyway.
constexpr size_t MaxCsiLength = 16;

KeyBytes WithModifier(uint8_t modifier, uint8_t make) {
  return {modifier, make, static_cast<uint8_t>(make | ReleaseBit),
          static_cast<uint8_t>(modifier | ReleaseBit)};
}

// A US keyboard: each row of characters lies on consecutive scan codes, unshifted and shifted.
struct KeyRow {
  std::string_view plain;
  std::string_view shifted;
  uint8_t firstScanCode;
};
constexpr std::array<KeyRow, 4> Rows = {{
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
}};

std::optional<KeyBytes> PrintableKey(uint8_t byte) {
  if (byte == ' ') return Press(0x39);
  for (const KeyRow& row : Rows) {
    if (const size_t at = row.plain.find(static_cast<char>(byte)); at != std::string_view::npos) {
      return Press(static_cast<uint8_t>(row.firstScanCode + at));
    }
    if (const size_t at = row.shifted.find(static_cast<char>(byte)); at != std::string_view::npos) {
      return WithModifier(LeftShift, static_cast<uint8_t>(row.firstScanCode + at));
    }
  }
  return {};
}

std::optional<KeyBytes> ControlKey(uint8_t byte) {
  switch (byte) {
    case 0x03:
      return EscKey;  // Ctrl-C
    case '\b':
    case 0x7F:
      return Press(0x0E);
    case '\t':
      return Press(0x0F);
    case '\r':
    case '\n':
      return Press(0x1C);
    default:
      break;
  }
  if (byte >= 0x01 && byte <= 0x1A) {
    const std::optional<KeyBytes> letter = PrintableKey(static_cast<uint8_t>('a' + byte - 1));
    return WithModifier(LeftCtrl, (*letter)[0]);
  }
  return {};
}

// The final byte shared by the CSI and SS3 forms: cursor keys, Home, End and F1 to F4.
std::optional<KeyBytes> FinalKey(uint8_t final) {
  switch (final) {
    case 'A':
      return PressGrey(0x48);
    case 'B':
      return PressGrey(0x50);
    case 'C':
      return PressGrey(0x4D);
    case 'D':
      return PressGrey(0x4B);
    case 'H':
      return PressGrey(0x47);
    case 'F':
      return PressGrey(0x4F);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return Press(static_cast<uint8_t>(0x3B + final - 'P'));
    default:
      return {};
  }
}

// CSI n ~: the editing keys and the function keys, by the number n.
std::optional<KeyBytes> TildeKey(uint32_t number) {
  switch (number) {
    case 1:
    case 7:
      return PressGrey(0x47);
    case 2:
      return PressGrey(0x52);
    case 3:
      return PressGrey(0x53);
    case 4:
    case 8:
      return PressGrey(0x4F);
    case 5:
      return PressGrey(0x49);
    case 6:
      return PressGrey(0x51);
    case 23:
      return Press(0x57);
    case 24:
      return Press(0x58);
    default:
      break;
  }
  if (number >= 11 && number <= 15) return Press(static_cast<uint8_t>(0x3B + number - 11));
  if (number >= 17 && number <= 21) return Press(static_cast<uint8_t>(0x40 + number - 17));
  return {};
}

void Add(std::vector<KeyBytes>& keys, std::optional<KeyBytes> key) {
  if (key) keys.push_back(std::move(*key));
}

}  // namespace

std::vector<KeyBytes> KeyDecoder::Feed(std::span<const uint8_t> bytes) {
  std::vector<KeyBytes> keys;
  for (const uint8_t byte : bytes) {
    switch (state) {
      case State::ground:
        Ground(byte, keys);
        break;
      case State::escape:
        Escape(byte, keys);
        break;
      case State::csi:
        Csi(byte, keys);
        break;
      case State::ss3:
        Ss3(byte, keys);
        break;
      case State::string:
      case State::stringEscape:
        String(byte);
        break;
    }
  }
  return keys;
}

std::vector<KeyBytes> KeyDecoder::Timeout() {
  std::vector<KeyBytes> keys;
  if (state == State::escape) keys.push_back(EscKey);
  state = State::ground;
  return keys;
}

void KeyDecoder::Ground(uint8_t byte, std::vector<KeyBytes>& keys) {
  if (byte == Esc) {
    state = State::escape;
  } else if (byte < 0x20 || byte == 0x7F) {
    Add(keys, ControlKey(byte));
  } else {
    Add(keys, PrintableKey(byte));  // bytes of other characters have no PC key
  }
}

void KeyDecoder::Escape(uint8_t byte, std::vector<KeyBytes>& keys) {
  switch (byte) {
    case '[':
      parameters.clear();
      state = State::csi;
      return;
    case 'O':
      state = State::ss3;
      return;
    case 'P':
    case ']':
    case '_':
    case '^':
    case 'X':
      state = State::string;  // a report such as a graphics protocol's answer
      return;
    default:
      // Esc followed at once by another key (or Alt held with it): both keys count.
      keys.push_back(EscKey);
      state = State::ground;
      Ground(byte, keys);
  }
}

void KeyDecoder::Csi(uint8_t byte, std::vector<KeyBytes>& keys) {
  if (byte >= 0x20 && byte <= 0x3F) {
    if (parameters.size() < MaxCsiLength) parameters += static_cast<char>(byte);
    return;
  }
  state = State::ground;
  if (byte < 0x40 || byte > 0x7E) return;  // not a sequence after all
  // Private reports ("CSI ? ... c") and modified keys ("CSI 1;5 A") share the final bytes; only
  // plain parameters are keys, and the modifiers are ignored.
  if (!parameters.empty() && (parameters[0] < '0' || parameters[0] > '9')) return;
  if (byte != '~') return Add(keys, FinalKey(byte));
  uint32_t number = 0;
  std::from_chars(parameters.data(), parameters.data() + parameters.size(), number);
  Add(keys, TildeKey(number));
}

void KeyDecoder::Ss3(uint8_t byte, std::vector<KeyBytes>& keys) {
  state = State::ground;
  Add(keys, FinalKey(byte));
}

void KeyDecoder::String(uint8_t byte) {
  if (byte == Bel || (state == State::stringEscape && byte == '\\')) {
    state = State::ground;
  } else {
    state = byte == Esc ? State::stringEscape : State::string;
  }
}

}  // namespace vrk::hosts
