#pragma once

#include <cstdint>
#include <span>

#include "display/palette.h"
#include "platform/platform.h"

namespace vrk {

inline constexpr uint32_t LogoWidth = 400;
inline constexpr uint32_t LogoHeight = 200;
inline constexpr uint32_t LogoSize = LogoWidth * LogoHeight;

// The LZW decoder of the logo stream that follows the font in the data file.
class LogoDecoder {
 public:
  // Decodes into output and palette, reading through dataFileHandle, and closes the file at the
  // end code. False when a read or the close fails, or the stream cannot be decoded.
  bool DecodeLogo(Platform& platform, uint16_t dataFileHandle, std::span<uint8_t, LogoSize> output,
                  Palette& palette);
};

}  // namespace vrk
