#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vrk::nfo {

// A site's files by name, in memory: index.html, vrk-info.js, vrk-info.wasm and VRK.NFO.
using SiteFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Serves files at http://127.0.0.1:port/ (port 0: a free one, named on standard output) until the
// process ends: GET and HEAD of / (index.html) and of each file's name, to the Host 127.0.0.1 or
// localhost with that port, each answer under the Content-Security-Policy of index.html's meta
// tag. Returns the exit status, with any message already on standard error.
int ServeSite(const SiteFiles& files, uint16_t port);

}  // namespace vrk::nfo
