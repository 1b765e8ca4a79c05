#pragma once

#include <cstdint>
#include <filesystem>

#include "common/display_memory.h"

namespace vrk::machine {

enum class VideoCard : uint8_t {
  svga,       // VGA with a VESA BIOS that offers mode 0x101
  vga,        // VGA without a VESA BIOS
  ega,        // no VGA at all
  svgaNo101,  // VESA BIOS whose mode list lacks mode 0x101
};

// What the emulated PC is, the way an emulator's machine configuration says it.
struct Settings {
  VideoCard card = VideoCard::svga;
  uint32_t granularityKb = 64;             // window granularity of the VESA BIOS
  uint32_t conventionalFree = 600 * 1024;  // free conventional memory when the program starts
  uint32_t extendedFree = 15 * 1024 * 1024;
  // The host directory that DOS shows as its current directory, as an emulator mounts one.
  std::filesystem::path directory = ".";
};

// Largest amounts the machine can be given: conventional memory ends at the display window, and
// a PC of the period carried at most a few dozen megabytes.
inline constexpr uint32_t MaxConventionalFree = display_memory::WindowBase - 0x1000;
inline constexpr uint32_t MaxExtendedFree = 64 * 1024 * 1024;

}  // namespace vrk::machine
