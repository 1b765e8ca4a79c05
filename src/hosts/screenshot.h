#pragma once

#include <string>

#include "machine/vga.h"

namespace vrk::hosts {

// Writes what the screen shows as a 640 x 480 indexed PNG: the display bytes as pixels, the DAC
// as the palette. Returns an error message, empty on success.
std::string WriteScreenshot(const machine::Vga& vga, const std::string& path);

}  // namespace vrk::hosts
