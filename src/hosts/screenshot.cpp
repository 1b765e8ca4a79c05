#include "hosts/screenshot.h"

namespace hosts {

std::string WriteScreenshot(const machine::Vga&, const std::string&) { return "not built yet"; }

}  // namespace hosts
