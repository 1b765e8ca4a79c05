#pragma once

#include "command_line.h"

namespace vrk::nfo {

// `vrk-nfo site VRK.NFO -o DIR [--force] [--serve [PORT]]`: the web page with the given data file,
// as a static site. Returns the exit status, with any message already on standard error.
int RunSite(const Arguments& args);

}  // namespace vrk::nfo
