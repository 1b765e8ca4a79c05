#pragma once

#include <cstdint>

#include "common/colour_table.h"

namespace vrk {

// The logo stream that follows the font in the data file: a GIF image without its 13-byte
// header, with a 256-entry colour table first and LZW codes of 9 to 12 bits over 256 literals.
inline constexpr uint8_t ExtensionIntroducer = 0x21;
inline constexpr uint32_t ImageDescriptorSize = 9;
inline constexpr uint32_t DescriptorPackedField = 8;
inline constexpr uint8_t LocalColourTableFlag = 0x80;
inline constexpr uint8_t InterlaceFlag = 0x40;
inline constexpr uint8_t LzwCodeSize = 8;

inline constexpr uint16_t ClearCode = 256;
inline constexpr uint16_t EndCode = 257;
inline constexpr uint16_t FirstTableCode = 258;
inline constexpr uint16_t TableSize = 4096;  // codes of up to 12 bits
inline constexpr uint16_t MinCodeWidth = 9;
inline constexpr uint16_t MaxCodeWidth = 12;
// Longest string the decoder can hold; a valid 400-pixel-wide logo never needs more than 399.
inline constexpr uint32_t DecodeStackSize = 640;

}  // namespace vrk
