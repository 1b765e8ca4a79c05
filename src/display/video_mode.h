#pragma once

#include <array>
#include <cstdint>

#include "common/display_memory.h"
#include "common/pc_services.h"
#include "common/screen_size.h"
#include "platform/error_code.h"
#include "platform/platform.h"

namespace vrk {

inline constexpr uint16_t ChosenMode = video::Mode640x480;
inline constexpr uint32_t VesaBlockSize = 512;

// The window moves over display memory in banks of its own size.
inline constexpr uint32_t BankSize = display_memory::WindowSize;
// The banks the table gives a window position for: those of display memory but the last, far
// more than the five the screen lies in.
inline constexpr uint32_t BankTableSize = display_memory::Size / BankSize - 1;

// Window position of each bank of display memory, and the start of each screen row.
struct VideoTables {
  std::array<uint16_t, BankTableSize> bankTable{};
  std::array<uint32_t, ScreenHeight> rowTable{};
};

// Start-up steps 2 to 8: make sure a VGA and a VESA BIOS with mode 0x101 are there, build the
// tables and switch to the mode. Returns the code of the first step that fails.
ErrorCode SetupVideoMode(Platform& platform, VideoTables& tables);

// The steps one by one, in the order SetupVideoMode runs them.
ErrorCode DetectVga(Platform& platform);
ErrorCode AllocVesaBlock(Platform& platform, uint32_t& block);
ErrorCode QueryVesaController(Platform& platform, uint32_t block);
ErrorCode FindChosenMode(Platform& platform, uint32_t block);
ErrorCode QueryChosenMode(Platform& platform, uint32_t block);
// Fails with ModeNotSupported for a granularity that is not 1, 2, 4, 8, 16, 32 or 64 KB.
ErrorCode BuildTables(Platform& platform, uint32_t block, VideoTables& tables);
ErrorCode SetChosenMode(Platform& platform);

// AX = 0003h: back to the 80 x 25 text mode.
void SetTextMode(Platform& platform);

}  // namespace vrk
