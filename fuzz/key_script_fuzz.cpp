// Any text as the --keys list.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "hosts/keys/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string list(reinterpret_cast<const char*>(data), size);
  const vrk::Result<std::vector<vrk::hosts::KeyBytes>> script = vrk::hosts::ParseKeyScript(list);
  // Every key the parser accepts sends at least one byte to the keyboard controller.
  if (script.ok()) {
    for (const vrk::hosts::KeyBytes& key : *script) {
      if (key.empty()) std::abort();
    }
  }
  return 0;
}
