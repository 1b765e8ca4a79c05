#pragma once

#include <string>
#include <vector>

#include "common/result.h"
#include "hosts/pc_key.h"

namespace vrk::hosts {

// The bytes of a named key of PcKeys() (or printscreen, pause), pressed then released. Empty for
// a name it does not know.
KeyBytes NamedKey(const std::string& name);

// A comma-separated list of key names or raw controller bytes written 0xNN: the bytes of each.
Result<std::vector<KeyBytes>> ParseKeyScript(const std::string& list);

}  // namespace vrk::hosts
