#include "hosts/terminal/ansi_colour.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace vrk::hosts {
namespace {

constexpr std::array<uint8_t, 6> CubeLevels = {0, 95, 135, 175, 215, 255};
constexpr uint8_t CubeStart = 16;
constexpr uint8_t GreyStart = 232;

uint32_t Distance(const Rgb& a, const Rgb& b) {
  uint32_t sum = 0;
  for (size_t c = 0; c < 3; ++c) {
    const int difference = int{a[c]} - int{b[c]};
    sum += static_cast<uint32_t>(difference * difference);
  }
  return sum;
}

uint8_t NearestCubeLevel(uint8_t value) {
  uint8_t best = 0;
  for (uint8_t i = 1; i < CubeLevels.size(); ++i) {
    if (std::abs(int{CubeLevels[i]} - value) < std::abs(int{CubeLevels[best]} - value)) best = i;
  }
  return best;
}

}  // namespace

uint8_t NearestXterm256(const Rgb& colour) {
  const std::array<uint8_t, 3> cube = {NearestCubeLevel(colour[0]), NearestCubeLevel(colour[1]),
                                       NearestCubeLevel(colour[2])};
  const Rgb cubeColour = {CubeLevels[cube[0]], CubeLevels[cube[1]], CubeLevels[cube[2]]};
  const uint32_t average = (uint32_t{colour[0]} + colour[1] + colour[2]) / 3;
  const uint32_t grey = average < 8 ? 0 : std::min<uint32_t>(23, (average - 8 + 5) / 10);
  const auto greyLevel = static_cast<uint8_t>(8 + grey * 10);
  const Rgb greyColour = {greyLevel, greyLevel, greyLevel};
  if (Distance(colour, greyColour) < Distance(colour, cubeColour)) {
    return static_cast<uint8_t>(GreyStart + grey);
  }
  return static_cast<uint8_t>(CubeStart + cube[0] * 36 + cube[1] * 6 + cube[2]);
}

std::string ColourEscape(ColourLayer layer, const Rgb& colour, bool directColour) {
  const std::string start = layer == ColourLayer::foreground ? "\x1b[38;" : "\x1b[48;";
  if (directColour) {
    return start + "2;" + std::to_string(colour[0]) + ";" + std::to_string(colour[1]) + ";" +
           std::to_string(colour[2]) + "m";
  }
  return start + "5;" + std::to_string(NearestXterm256(colour)) + "m";
}

}  // namespace vrk::hosts
