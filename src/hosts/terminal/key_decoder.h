#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "hosts/keys/pc_key.h"

namespace vrk::hosts {

// Turns what a terminal sends for key presses into the scan-code set 1 bytes a PC keyboard sends
// for the same keys (press and release). Cursor keys come as CSI or SS3 sequences; Esc comes as
// the same byte that starts every sequence, so a lone Esc is only known once no more bytes follow
// within EscTimeout. Keys a PC keyboard does not have, and the terminal's own reports, are
// dropped. Ctrl-C presses Esc: in raw mode it is the user's way out.
class KeyDecoder {
 public:
  static constexpr std::chrono::milliseconds EscTimeout{100};

  // Bytes from the terminal; returns the keys they complete, in order.
  std::vector<KeyBytes> Feed(std::span<const uint8_t> bytes);
  // No byte came within EscTimeout of the last: a waiting Esc is the Esc key, an unfinished
  // sequence is dropped.
  std::vector<KeyBytes> Timeout();
  // Part of an escape sequence is waiting for the rest.
  bool Waiting() const { return state != State::ground; }

 private:
  enum class State : uint8_t { ground, escape, csi, ss3, string, stringEscape };

  void Ground(uint8_t byte, std::vector<KeyBytes>& keys);
  void Escape(uint8_t byte, std::vector<KeyBytes>& keys);
  void Csi(uint8_t byte, std::vector<KeyBytes>& keys);
  void Ss3(uint8_t byte, std::vector<KeyBytes>& keys);
  void String(uint8_t byte);

  State state = State::ground;
  std::string parameters;  // of the CSI sequence being read
};

}  // namespace vrk::hosts
