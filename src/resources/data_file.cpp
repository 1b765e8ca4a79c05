#include "resources/data_file.h"

namespace vrk {

ErrorCode OpenDataFile(Platform& platform, DataFile& dataFile) {
  const std::optional<uint16_t> handle = platform.FileOpen(DataFileName);
  if (!handle) return DataFileNotOpened;
  dataFile.handle = *handle;
  return Success;
}

ErrorCode LoadFont(Platform& platform, DataFile& dataFile) {
  const std::optional<uint32_t> address = platform.AllocExtended(FontSize);
  if (!address) return AllocationError;
  dataFile.fontAddress = *address;
  const FileReadResult read = platform.FileRead(dataFile.handle, *address, FontSize);
  // A file that ends inside the font would leave glyph rows undefined: as bad as a failed read.
  if (read.failed || read.bytesRead < FontSize) return FileReadError;
  for (uint8_t& byte : platform.Linear(*address, FontSize)) byte ^= FontKey;
  return Success;
}

}  // namespace vrk
