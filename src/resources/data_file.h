#pragma once

#include <cstdint>

#include "display/font.h"
#include "platform/error_code.h"
#include "platform/platform.h"

namespace vrk {

inline constexpr char DataFileName[] = "VRK.NFO";
// Every font byte is stored XOR'ed with this key; part of the file format, shared with vrk-nfo.
inline constexpr uint8_t FontKey = 0x5A;

struct DataFile {
  uint16_t handle = 0;
  uint32_t fontAddress = 0;  // the unscrambled font, in extended memory
};

ErrorCode OpenDataFile(Platform& platform, DataFile& dataFile);
ErrorCode LoadFont(Platform& platform, DataFile& dataFile);

}  // namespace vrk
