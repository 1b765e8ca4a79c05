#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/pc_key.h"

namespace vrk::hosts {

struct KeyScript {
  std::vector<KeyBytes> keys;
  std::string error;  // empty when the whole list was understood
};

// Scan-code set 1 bytes of a named key (press then release): esc, up, down, left, right, pause,
// enter, space, a..z, 0..9, f1..f12. Empty for a name it does not know.
KeyBytes NamedKey(const std::string& name);

// A comma-separated list of key names or raw controller bytes written 0xNN.
KeyScript ParseKeyScript(const std::string& list);

}  // namespace vrk::hosts
