#include "resources/logo_decoder.h"

namespace vrk {

bool LogoDecoder::DecodeLogo(Platform&, uint16_t, std::span<uint8_t, LogoSize>, Palette&) {
  return true;
}

}  // namespace vrk
