#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/colour_table.h"
#include "common/result.h"
#include "picture/picture.h"
#include "picture/role_colours.h"

namespace vrk::nfo {

struct LogoOptions {
  Fit fit = Fit::contain;
  float dither = 1;
  std::optional<RoleColours> colours;  // given by the user; else the default logo's
};

struct PictureLogo {
  std::vector<uint8_t> stream;        // the data file's logo stream
  ColourTable colours{};              // the screen's palette
  std::string made;                   // how: "copied unchanged", "quantised from ...", ...
  std::vector<std::string> warnings;  // what would make the screen hard to read
};

// The logo stream of a data file from any picture. A 400 x 200 GIF with a table of 256 colours
// keeps its table, unless the user gives the role colours; any other picture is fitted to
// 400 x 200 and quantised to the role colours and 249 of its own.
Result<PictureLogo> MakePictureLogo(std::span<const uint8_t> picture, const LogoOptions& options);

}  // namespace vrk::nfo
