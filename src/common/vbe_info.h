#pragma once

#include <cstdint>

// The two information blocks of the VESA BIOS Extensions 1.2, as byte offsets into the 256 bytes
// that the BIOS fills in at ES:DI. Words are little-endian; a far pointer is an offset word and
// then a segment word.
namespace vrk::vbe {

inline constexpr uint32_t InfoBlockSize = 256;

// Function 4F00h: the controller.
namespace controller {
inline constexpr uint32_t Signature = 0;  // "VESA"
inline constexpr uint32_t Version = 4;    // 0x0102 for 1.2
inline constexpr uint32_t OemString = 6;  // far pointer to a NUL-terminated name
inline constexpr uint32_t Capabilities = 10;
inline constexpr uint32_t ModeList = 14;  // far pointer to the modes, ended by 0xFFFF
inline constexpr uint32_t ModeListSegment = ModeList + 2;
inline constexpr uint32_t TotalMemory = 18;  // in 64 KB units
}  // namespace controller

// Function 4F01h: one mode.
namespace mode {
inline constexpr uint32_t Attributes = 0;
inline constexpr uint32_t WindowAAttributes = 2;
inline constexpr uint32_t WindowBAttributes = 3;
inline constexpr uint32_t Granularity = 4;  // in KB: the unit of a window position
inline constexpr uint32_t WindowSize = 6;   // in KB
inline constexpr uint32_t WindowASegment = 8;
inline constexpr uint32_t BytesPerLine = 16;
inline constexpr uint32_t Width = 18;
inline constexpr uint32_t Height = 20;
inline constexpr uint32_t CharWidth = 22;
inline constexpr uint32_t CharHeight = 23;
inline constexpr uint32_t Planes = 24;
inline constexpr uint32_t BitsPerPixel = 25;
inline constexpr uint32_t Banks = 26;
inline constexpr uint32_t MemoryModel = 27;
inline constexpr uint32_t ImagePages = 29;  // less one
inline constexpr uint32_t Reserved = 30;    // 1 in VBE 1.2
}  // namespace mode

}  // namespace vrk::vbe
