#pragma once

#include <cstdint>

#include "common/data_file_format.h"
#include "platform/error_code.h"
#include "platform/platform.h"

namespace vrk {

struct DataFile {
  uint16_t handle = 0;
  uint32_t fontAddress = 0;  // the unscrambled font, in extended memory
};

ErrorCode OpenDataFile(Platform& platform, DataFile& dataFile);
ErrorCode LoadFont(Platform& platform, DataFile& dataFile);

}  // namespace vrk
