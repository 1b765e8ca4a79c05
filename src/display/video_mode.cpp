/*
 * Brings up the VESA graphics mode through a fixed sequence of real-mode BIOS calls, and stops at
 * the first step that returns a failing ErrorCode. A single conventional-memory block serves all
 * the queries. The controller info lands in it first, and FindChosenMode reads the mode list from
 * it. The mode info then overwrites it, and BuildTables reads the granularity from it. The steps
 * therefore work only in SetupVideoMode's order.
 */
#include "display/video_mode.h"

#include "common/pc_services.h"
#include "common/vbe_info.h"

namespace vrk {
namespace {

// Reads a little-endian 16-bit value, so bytes 0x34, 0x12 give 0x1234.
uint16_t Word(std::span<const uint8_t> bytes, uint32_t offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// Splits a linear conventional address into a real-mode ES:DI with an offset below 16, so 0x12345
// gives ES 0x1234 and DI 5.
void PointEsDiAt(Platform& platform, uint32_t block) {
  platform.registers.es = static_cast<uint16_t>(block >> 4);
  platform.registers.SetDi(static_cast<uint16_t>(block & 15));
}

}  // namespace

ErrorCode SetupVideoMode(Platform& platform, VideoTables& tables) {
  uint32_t block = 0;
  if (const ErrorCode code = DetectVga(platform)) return code;
  if (const ErrorCode code = AllocVesaBlock(platform, block)) return code;
  if (const ErrorCode code = QueryVesaController(platform, block)) return code;
  if (const ErrorCode code = FindChosenMode(platform, block)) return code;
  if (const ErrorCode code = QueryChosenMode(platform, block)) return code;
  if (const ErrorCode code = BuildTables(platform, block, tables)) return code;
  return SetChosenMode(platform);
}

ErrorCode DetectVga(Platform& platform) {
  platform.registers.SetAx(video::DisplayCombination);
  platform.RealModeInt(video::Interrupt);
  // Success needs the function recognised in AL and a display code of 7 or above in BL.
  const bool vga =
      platform.registers.Al() == video::DisplayCombinationKnown && platform.registers.Bl() >= 7;
  return vga ? Success : NoVga;
}

ErrorCode AllocVesaBlock(Platform& platform, uint32_t& block) {
  const std::optional<uint32_t> address = platform.AllocConventional(VesaBlockSize);
  if (!address) return AllocationError;
  block = *address;
  return Success;
}

ErrorCode QueryVesaController(Platform& platform, uint32_t block) {
  platform.registers.SetAx(FunctionAx(video::Vesa, video::ControllerInfo));
  PointEsDiAt(platform, block);
  platform.RealModeInt(video::Interrupt);
  return platform.registers.Al() == video::Vesa ? Success : NoVesa;
}

ErrorCode FindChosenMode(Platform& platform, uint32_t block) {
  const std::span<const uint8_t> info = platform.Linear(block, VesaBlockSize);
  using namespace vbe::controller;
  // Turns the list's far pointer into a linear address, segment times 16 plus offset, so
  // 0xC000:0x0100 gives 0xC0100. The scan stops only at the end marker or at the chosen mode.
  uint32_t entry = uint32_t{Word(info, ModeListSegment)} * 16 + Word(info, ModeList);
  for (;; entry += 2) {
    const uint16_t mode = Word(platform.Linear(entry, 2), 0);
    if (mode == video::EndOfModeList) return ModeNotSupported;
    if (mode == ChosenMode) return Success;
  }
}

ErrorCode QueryChosenMode(Platform& platform, uint32_t block) {
  platform.registers.SetAx(FunctionAx(video::Vesa, video::ModeInfo));
  platform.registers.SetCx(ChosenMode);
  PointEsDiAt(platform, block);
  platform.RealModeInt(video::Interrupt);
  return platform.registers.Al() == video::Vesa ? Success : ModeNotSupported;
}

ErrorCode BuildTables(Platform& platform, uint32_t block, VideoTables& tables) {
  const uint16_t granularity = Word(platform.Linear(block, VesaBlockSize), vbe::mode::Granularity);
  uint8_t bankShift = 0;
  // Finds the shift that turns a 64 KB bank number into window units. A granularity of 4 KB stops
  // at shift 4, because 64 >> 4 is 4, so bank 3 sits at 48.
  while ((64u >> bankShift) != granularity) {
    // A window that does not move in units of 1 to 64 KB cannot be used.
    if (++bankShift > 6) return ModeNotSupported;
  }
  for (uint32_t bank = 0; bank < tables.bankTable.size(); ++bank) {
    tables.bankTable[bank] = static_cast<uint16_t>(bank << bankShift);
  }
  // Holds the byte offset of each row's first pixel in display memory.
  for (uint32_t y = 0; y < ScreenHeight; ++y) tables.rowTable[y] = y * ScreenWidth;
  return Success;
}

ErrorCode SetChosenMode(Platform& platform) {
  platform.registers.SetAx(FunctionAx(video::Vesa, video::SetVesaMode));
  platform.registers.SetBx(ChosenMode);
  platform.RealModeInt(video::Interrupt);
  return platform.registers.Al() == video::Vesa ? Success : ModeNotSupported;
}

void SetTextMode(Platform& platform) {
  platform.registers.SetAx(FunctionAx(video::SetMode, video::TextMode));
  platform.RealModeInt(video::Interrupt);
}

}  // namespace vrk
