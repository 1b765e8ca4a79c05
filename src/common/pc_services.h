#pragma once

#include <cstdint>

// The real-mode services of the PC that the program calls, by interrupt and function number:
// the program sets them in AH (or AX) and the emulated BIOS and DOS dispatch on them.
namespace vrk {

// AX for a function in AH and a subfunction in AL.
constexpr uint16_t FunctionAx(uint8_t ah, uint8_t al) {
  return static_cast<uint16_t>(ah << 8 | al);
}

namespace video {
inline constexpr uint8_t Interrupt = 0x10;
inline constexpr uint8_t SetMode = 0x00;                  // AH; the mode in AL
inline constexpr uint8_t TextMode = 0x03;                 // 80 x 25 colour text
inline constexpr uint16_t DisplayCombination = 0x1A00;    // AX
inline constexpr uint8_t DisplayCombinationKnown = 0x1A;  // AL after it, on a VGA BIOS
// VESA BIOS Extensions: AH is the function; AL says which, and is the function again on success.
inline constexpr uint8_t Vesa = 0x4F;
inline constexpr uint8_t ControllerInfo = 0x00;
inline constexpr uint8_t ModeInfo = 0x01;
inline constexpr uint8_t SetVesaMode = 0x02;
inline constexpr uint8_t WindowControl = 0x05;
inline constexpr uint16_t EndOfModeList = 0xFFFF;
inline constexpr uint16_t Mode640x480 = 0x101;  // in 256 colours
// AX after a VESA function: AL the function, AH 0 when it succeeded and 1 when it failed.
inline constexpr uint16_t VesaSucceeded = FunctionAx(0x00, Vesa);
inline constexpr uint16_t VesaFailed = FunctionAx(0x01, Vesa);
}  // namespace video

namespace keyboard {
inline constexpr uint8_t Interrupt = 0x16;
inline constexpr uint8_t ReadKey = 0x00;    // waits; AH the scan code, AL the character
inline constexpr uint8_t KeyStatus = 0x01;  // ZF set when no key waits
inline constexpr uint8_t ReadExtendedKey = 0x10;
inline constexpr uint8_t ExtendedKeyStatus = 0x11;
}  // namespace keyboard

namespace dos {
inline constexpr uint8_t Interrupt = 0x21;
inline constexpr uint8_t PrintString = 0x09;  // DS:DX, up to '$'
inline constexpr uint8_t OpenFile = 0x3D;     // DS:DX the name, AL the access mode
inline constexpr uint8_t ReadWrite = 0x02;    // the access mode
inline constexpr uint8_t CloseFile = 0x3E;    // BX the handle
inline constexpr uint8_t ReadFile = 0x3F;     // BX the handle, CX the count, DS:DX the buffer
inline constexpr uint8_t EndProcess = 0x4C;   // AL the exit status
}  // namespace dos

}  // namespace vrk
