#pragma once

#include <cstdint>

namespace vrk {

// The real-mode register set handed to every BIOS and DOS call. It persists between calls: each
// interrupt stores every register back, so a field the caller leaves alone keeps what the last
// interrupt returned.
struct RegisterBlock {
  uint32_t edi = 0;
  uint32_t esi = 0;
  uint32_t ebp = 0;
  uint32_t reserved = 0;
  uint32_t ebx = 0;
  uint32_t edx = 0;
  uint32_t ecx = 0;
  uint32_t eax = 0;
  uint16_t flags = 0;
  uint16_t es = 0;
  uint16_t ds = 0;
  uint16_t fs = 0;
  uint16_t gs = 0;

  uint8_t Al() const { return static_cast<uint8_t>(eax); }
  uint8_t Ah() const { return static_cast<uint8_t>(eax >> 8); }
  uint16_t Ax() const { return static_cast<uint16_t>(eax); }
  uint8_t Bl() const { return static_cast<uint8_t>(ebx); }
  uint8_t Bh() const { return static_cast<uint8_t>(ebx >> 8); }
  uint16_t Bx() const { return static_cast<uint16_t>(ebx); }
  uint16_t Cx() const { return static_cast<uint16_t>(ecx); }
  uint16_t Dx() const { return static_cast<uint16_t>(edx); }
  uint16_t Di() const { return static_cast<uint16_t>(edi); }

  void SetAl(uint8_t value) { eax = (eax & 0xFFFFFF00u) | value; }
  void SetAh(uint8_t value) { eax = (eax & 0xFFFF00FFu) | (uint32_t{value} << 8); }
  void SetAx(uint16_t value) { eax = (eax & 0xFFFF0000u) | value; }
  void SetBl(uint8_t value) { ebx = (ebx & 0xFFFFFF00u) | value; }
  void SetBx(uint16_t value) { ebx = (ebx & 0xFFFF0000u) | value; }
  void SetCx(uint16_t value) { ecx = (ecx & 0xFFFF0000u) | value; }
  void SetDx(uint16_t value) { edx = (edx & 0xFFFF0000u) | value; }
  void SetDi(uint16_t value) { edi = (edi & 0xFFFF0000u) | value; }
};

// FLAGS bits that the program looks at after a call.
inline constexpr uint16_t CarryFlag = 0x0001;
inline constexpr uint16_t ZeroFlag = 0x0040;

}  // namespace vrk
