/*
 * Answers INT 10h for the configured card. The constructor writes the terminated VBE mode list and
 * the OEM name into memory at fixed addresses, and ControllerInfo hands both out as real-mode far
 * pointers. Offers applies the same svgaNo101 rule as the constructor, so ModeInfo and SetVesaMode
 * agree with the published list. A mode set updates the Vga first and then reports the new mode
 * through the modeChanged callback. An unknown VESA subfunction returns VesaFailed, while any
 * other unknown function returns with the registers unchanged.
 */
#include "machine/video_bios.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "common/display_memory.h"
#include "common/pc_services.h"
#include "common/vbe_info.h"

namespace vrk::machine {
namespace {

constexpr uint32_t OemStringAddress = 0xC0180;
constexpr char OemName[] = "Emulated SVGA";

// The 256-colour modes a card of the period offers, each with its own resolution.
struct VesaMode {
  uint16_t number;
  uint16_t width;
  uint16_t height;
};
// Only video::Mode640x480 can actually be set (see SetVesaMode); the other modes are listed and
// described only.
constexpr std::array<VesaMode, 4> FullModeList = {{
    {0x100, 640, 400},
    {video::Mode640x480, ScreenWidth, ScreenHeight},
    {0x103, 800, 600},
    {0x105, 1024, 768},
}};

// Returns a pointer into the static table, or nullptr when the number is not listed.
const VesaMode* FindMode(uint16_t number) {
  const auto found = std::find_if(FullModeList.begin(), FullModeList.end(),
                                  [number](const VesaMode& mode) { return mode.number == number; });
  return found == FullModeList.end() ? nullptr : &*found;
}

// Stores the value little-endian, low byte first.
void Put16(std::span<uint8_t> block, uint32_t offset, uint16_t value) {
  block[offset] = static_cast<uint8_t>(value);
  block[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::span<uint8_t> block, uint32_t offset, uint32_t value) {
  Put16(block, offset, static_cast<uint16_t>(value));
  Put16(block, offset + 2, static_cast<uint16_t>(value >> 16));
}

// Builds segment:offset with the segment in the high word and the offset kept to 0..15: 0xC0180
// becomes segment 0xC018, offset 0, giving 0xC0180000.
uint32_t FarPointer(uint32_t linear) {
  return ((linear >> 4) << 16) | (linear & 15);
}

// Real-mode address ES * 16 + DI, the caller's buffer.
uint32_t EsDi(const RegisterBlock& r) {
  return uint32_t{r.es} * 16 + r.Di();
}

}  // namespace

VideoBios::VideoBios(VideoCard card, Memory& memory, Vga& vga, ModeChanged modeChanged)
    : card(card), memory(memory), vga(vga), modeChanged(std::move(modeChanged)) {
  std::vector<uint16_t> modes;
  for (const VesaMode& mode : FullModeList) modes.push_back(mode.number);
  // svgaNo101 drops mode 0x101 here, and Offers drops it too, so the two agree.
  if (card == VideoCard::svgaNo101) std::erase(modes, video::Mode640x480);
  modes.push_back(video::EndOfModeList);
  // Two bytes per entry, terminator included: five entries make 10 bytes from 0xC0100, which ends
  // below the OEM string at 0xC0180.
  const std::span<uint8_t> list = memory.Bytes(ModeListAddress, modes.size() * 2);
  for (uint32_t i = 0; i < modes.size(); ++i) Put16(list, i * 2, modes[i]);
  // sizeof OemName counts the terminating NUL, so the NUL is copied as well.
  std::memcpy(memory.Bytes(OemStringAddress, sizeof OemName).data(), OemName, sizeof OemName);
}

bool VideoBios::Offers(uint16_t mode) const {
  if (!HasVesa()) return false;
  if (card == VideoCard::svgaNo101 && mode == video::Mode640x480) return false;
  return FindMode(mode) != nullptr;
}

void VideoBios::Call(RegisterBlock& r) {
  if (r.Ax() == video::DisplayCombination) return DisplayCombination(r);
  if (r.Ah() == video::SetMode) return SetMode(r);
  // an unknown function leaves the registers alone
  if (r.Ah() != video::Vesa || !HasVesa()) return;
  switch (r.Al()) {
    case video::ControllerInfo:
      return ControllerInfo(r);
    case video::ModeInfo:
      return ModeInfo(r);
    case video::SetVesaMode:
      return SetVesaMode(r);
    case video::WindowControl:
      return WindowControl(r);
    default:
      r.SetAx(video::VesaFailed);
  }
}

void VideoBios::DisplayCombination(RegisterBlock& r) {
  if (card == VideoCard::ega) return;  // an EGA BIOS does not know the function
  r.SetAl(video::DisplayCombinationKnown);
  r.SetBx(0x0008);  // active: VGA with analogue colour display; no alternate display
}

void VideoBios::ControllerInfo(RegisterBlock& r) {
  using namespace vbe::controller;
  const std::span<uint8_t> block = memory.Bytes(EsDi(r), vbe::InfoBlockSize);
  // Fields not set below read as zero.
  std::fill(block.begin(), block.end(), uint8_t{0});
  std::memcpy(block.data() + Signature, "VESA", 4);
  Put16(block, Version, 0x0102);
  Put32(block, OemString, FarPointer(OemStringAddress));
  Put32(block, Capabilities, 0);  // fixed 6-bit DAC
  Put32(block, ModeList, FarPointer(ModeListAddress));
  // TotalMemory is counted in 64 KB units.
  Put16(block, TotalMemory, static_cast<uint16_t>(display_memory::Size / 65536));
  r.SetAx(video::VesaSucceeded);
}

void VideoBios::ModeInfo(RegisterBlock& r) {
  using namespace vbe::mode;
  // The request is rejected before ES:DI is touched, so the caller's buffer is left as it was.
  if (!Offers(r.Cx())) return r.SetAx(video::VesaFailed);
  const VesaMode& offered = *FindMode(r.Cx());
  const std::span<uint8_t> block = memory.Bytes(EsDi(r), vbe::InfoBlockSize);
  std::fill(block.begin(), block.end(), uint8_t{0});
  Put16(block, Attributes, 0x001B);  // supported, extended information, colour, graphics
  block[WindowAAttributes] = 0x07;   // exists, readable, writable
  block[WindowBAttributes] = 0x00;   // does not exist
  Put16(block, Granularity, static_cast<uint16_t>(vga.GranularityKb()));
  Put16(block, WindowSize, static_cast<uint16_t>(display_memory::WindowSize / 1024));
  Put16(block, WindowASegment, static_cast<uint16_t>(display_memory::WindowBase >> 4));
  Put16(block, BytesPerLine, offered.width);
  Put16(block, Width, offered.width);
  Put16(block, Height, offered.height);
  block[CharWidth] = 8;
  block[CharHeight] = 16;
  block[Planes] = 1;
  block[BitsPerPixel] = 8;
  block[Banks] = 1;
  block[MemoryModel] = 4;  // packed pixel
  // Counts the whole screens that fit in display memory, minus the one being shown.
  block[ImagePages] =
      static_cast<uint8_t>(display_memory::Size / (uint32_t{offered.width} * offered.height) - 1);
  block[Reserved] = 1;
  r.SetAx(video::VesaSucceeded);
}

void VideoBios::SetVesaMode(RegisterBlock& r) {
  // BX is compared whole, so a request with flag bits set above the mode number fails, as does any
  // listed mode other than 0x101.
  if (r.Bx() != video::Mode640x480 || !Offers(video::Mode640x480))
    return r.SetAx(video::VesaFailed);
  vga.SetMode(VideoMode::graphics640x480);
  modeChanged(VideoMode::graphics640x480);
  r.SetAx(video::VesaSucceeded);
}

void VideoBios::WindowControl(RegisterBlock& r) {
  if (r.Bl() != 0) return r.SetAx(video::VesaFailed);  // window B does not exist
  // BH = 1 reads the position into DX, BH = 0 sets it from DX, and any other BH fails.
  if (r.Bh() == 1) {
    r.SetDx(vga.WindowPosition());
    return r.SetAx(video::VesaSucceeded);
  }
  // A position SetWindowPosition rejects leaves the window where it was.
  if (r.Bh() != 0 || !vga.SetWindowPosition(r.Dx())) return r.SetAx(video::VesaFailed);
  r.SetAx(video::VesaSucceeded);
}

void VideoBios::SetMode(RegisterBlock& r) {
  // the program only ever asks for text mode 3
  if ((r.Al() & 0x7F) != video::TextMode) return;
  vga.SetMode(VideoMode::text);
  modeChanged(VideoMode::text);
  r.SetAl(0x30);  // text mode set
}

}  // namespace vrk::machine
