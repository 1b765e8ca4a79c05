#pragma once

#include <string>
#include <vector>

namespace vrk::nfo {

// `vrk-nfo site VRK.NFO -o DIR [--force] [--serve [PORT]]`: the web page with the given data file,
// as a static site. args are the command's arguments after `site`; returns the exit status, with
// any message already on standard error.
int RunSite(const std::vector<std::string>& args);

}  // namespace vrk::nfo
