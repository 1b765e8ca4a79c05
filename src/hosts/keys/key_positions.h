#pragma once

#include <cstdint>
#include <string_view>

#include "hosts/keys/pc_key.h"

namespace vrk::hosts {

// Keys by where they sit on the keyboard, not by what they print, so that the program sees the
// same keys whatever the keyboard layout. Each function gives the scan-code set 1 bytes that the
// key sends when it is pressed (make, also for each repeat) or released (break); they are empty
// for keys a PC keyboard has no place for, and for the release of Pause, which sends its whole
// sequence on the press.

// The key with this USB HID usage (page << 16 | usage id; SDL's scancodes are the keyboard page's).
KeyBytes Set1BytesForUsage(uint32_t usage, bool pressed);
// The key a web page's KeyboardEvent.code names ("KeyA", "ArrowUp", ...).
KeyBytes Set1BytesForCode(std::string_view code, bool pressed);

}  // namespace vrk::hosts
