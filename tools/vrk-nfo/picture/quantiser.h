#pragma once

#include <cstdint>
#include <span>

#include "common/result.h"
#include "picture/gif_codec.h"
#include "picture/role_colours.h"

namespace vrk::nfo {

// The logo's 256 colours for a 400 x 200 sRGB picture, made with libimagequant: the role colours
// sit at their own indices, exactly, and the other 249 entries are chosen for the picture. dither
// runs from 0 (none) to 1 (full).
Result<DecodedGif> QuantiseLogo(std::span<const uint8_t> rgb, const RoleColours& roles,
                                float dither);

}  // namespace vrk::nfo
