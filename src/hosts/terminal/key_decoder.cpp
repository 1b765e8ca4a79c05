#include "hosts/terminal/key_decoder.h"

#include <charconv>
#include <string>
#include <string_view>
#include <utility>

namespace vrk::hosts {
namespace {

constexpr uint8_t Esc = 0x1B;
constexpr uint8_t Bel = 0x07;
// Parameters kept of a CSI sequence: keys have a few, and longer reports are dropped anyway.
constexpr size_t MaxCsiLength = 16;

// What the shifted characters of a US keyboard are typed with, beside the upper-case letters.
constexpr std::string_view Shifted = "!@#$%^&*()_+{}:\"~|<>?";
constexpr std::string_view Unshifted = "1234567890-=[];'`\\,./";

KeyBytes PrintableKey(uint8_t byte) {
  if (byte == ' ') return Keystroke("space");
  const char c = static_cast<char>(byte);
  if (c >= 'A' && c <= 'Z') return KeystrokeWith("lshift", std::string(1, c - 'A' + 'a'));
  if (const size_t at = Shifted.find(c); at != std::string_view::npos) {
    return KeystrokeWith("lshift", Unshifted.substr(at, 1));
  }
  return Keystroke(std::string_view(&c, 1));  // nothing for bytes of other characters
}

KeyBytes ControlKey(uint8_t byte) {
  switch (byte) {
    case 0x03:
      return EscKeystroke;  // Ctrl-C
    case '\b':
    case 0x7F:
      return Keystroke("backspace");
    case '\t':
      return Keystroke("tab");
    case '\r':
    case '\n':
      return Keystroke("enter");
    default:
      break;
  }
  if (byte >= 0x01 && byte <= 0x1A) return KeystrokeWith("lctrl", std::string(1, 'a' + byte - 1));
  return {};
}

// The final byte shared by the CSI and SS3 forms: cursor keys, Home, End and F1 to F4.
KeyBytes FinalKey(uint8_t final) {
  switch (final) {
    case 'A':
      return Keystroke("up");
    case 'B':
      return Keystroke("down");
    case 'C':
      return Keystroke("right");
    case 'D':
      return Keystroke("left");
    case 'H':
      return Keystroke("home");
    case 'F':
      return Keystroke("end");
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return Keystroke("f" + std::to_string(1 + final - 'P'));
    default:
      return {};
  }
}

// CSI n ~: the editing keys and the function keys, by the number n (15 and 16, 21 and 22 skip
// one).
KeyBytes TildeKey(uint32_t number) {
  constexpr std::pair<uint32_t, std::string_view> Keys[] = {
      {1, "home"}, {2, "insert"}, {3, "delete"}, {4, "end"},  {5, "pgup"}, {6, "pgdn"}, {7, "home"},
      {8, "end"},  {11, "f1"},    {12, "f2"},    {13, "f3"},  {14, "f4"},  {15, "f5"},  {17, "f6"},
      {18, "f7"},  {19, "f8"},    {20, "f9"},    {21, "f10"}, {23, "f11"}, {24, "f12"},
  };
  for (const auto& [code, name] : Keys) {
    if (code == number) return Keystroke(name);
  }
  return {};
}

void Add(std::vector<KeyBytes>& keys, KeyBytes key) {
  if (!key.empty()) keys.push_back(std::move(key));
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
  if (state == State::escape) keys.push_back(EscKeystroke);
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
      keys.push_back(EscKeystroke);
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
