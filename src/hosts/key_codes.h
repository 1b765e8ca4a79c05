#pragma once

#include <string_view>

#include "hosts/pc_key.h"

namespace hosts {

// The scan-code set 1 bytes that the key named by a web page's KeyboardEvent.code ("KeyA",
// "ArrowUp", ...) sends when it is pressed (make, also for each repeat) or released (break). The
// code names a key's position, not what it prints, so the program sees the same keys whatever the
// keyboard layout. Empty for names a PC keyboard has no key for, and for the release of Pause,
// which sends its whole sequence on the press.
KeyBytes Set1BytesForCode(std::string_view code, bool pressed);

}  // namespace hosts
