#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "hosts/frames/dac_colour.h"

namespace vrk::hosts {

// Turns cells drawn in direct colours into cells in 256 colours: every direct colour of their SGR
// sequences (38;2;r;g;b and 48;2;r;g;b) becomes the index `nearest` gives for it (38;5;n and
// 48;5;n), each colour looked up once.
class ColourIndexer {
 public:
  explicit ColourIndexer(std::function<uint8_t(const Rgb&)> nearest)
      : nearest(std::move(nearest)) {}

  std::string Index(std::string_view cells);

 private:
  uint8_t Nearest(const Rgb& colour);
  std::string IndexedSgr(std::string_view parameters);

  std::function<uint8_t(const Rgb&)> nearest;
  std::unordered_map<uint32_t, uint8_t> known;
};

}  // namespace vrk::hosts
