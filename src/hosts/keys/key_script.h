#pragma once

#include <string>
#include <vector>

#include "common/result.h"
#include "hosts/keys/pc_key.h"

namespace vrk::hosts {

// The bytes of a named key of PcKeys() (or printscreen, pause), pressed then released. Empty for
// a name it does not know.
KeyBytes NamedKey(const std::string& name);

// A comma-separated list of key names or raw controller bytes written 0xNN: the bytes of each.
Result<std::vector<KeyBytes>> ParseKeyScript(const std::string& list);

// Refuses keys that press Esc when the screen is to be taken after the last one: Esc ends the
// viewer, so by then there is no screen. Esc is its make code wherever it stands, as `esc` or
// raw, behind an E0 too: the BIOS hands the program the same scan code.
Status CheckKeysKeepTheScreen(const std::vector<KeyBytes>& keys);

}  // namespace vrk::hosts
