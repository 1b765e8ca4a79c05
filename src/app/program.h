#pragma once

#include <cstdint>
#include <optional>

#include "display/banked_screen.h"
#include "display/palette.h"
#include "display/video_mode.h"
#include "infoscreen/info_screen.h"
#include "platform/error_code.h"
#include "platform/platform.h"
#include "resources/data_file.h"
#include "resources/logo_decoder.h"

namespace vrk {

inline constexpr uint32_t MinConventionalFree = 66047;
inline constexpr uint32_t MinExtendedFree = 131071;

// The program: start-up, the info screen, the fade and the way back to DOS.
class Program {
 public:
  explicit Program(Platform& platform) : platform(platform) {}

  // The entry routine; ends the process and never returns.
  [[noreturn]] void Run();
  // Acquires everything the info screen needs; the code of the first failing step, or 0.
  ErrorCode Initialise();

 private:
  ErrorCode TestFreeMemory();
  ErrorCode AllocateBuffers();

  Platform& platform;
  VideoTables video;
  BankedScreen screen{platform, video};
  Palette palette{};
  DataFile dataFile;
  LogoDecoder logoDecoder;
  uint32_t logoBuffer = 0;
  uint32_t textPanel = 0;
  std::optional<InfoScreen> info;
};

}  // namespace vrk
