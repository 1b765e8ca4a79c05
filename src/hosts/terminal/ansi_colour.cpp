/*
 * Maps RGB colours to xterm's 256-colour palette by the nearest OKLab distance, or writes them as
 * direct-colour SGR escapes. The 240 fixed entries, the cube and the greys, are converted to OKLab
 * once, on first use, and each lookup scans all of them, so the first 16 are never chosen.
 */
#include "hosts/terminal/ansi_colour.h"

#include <array>
#include <cmath>
#include <limits>

namespace vrk::hosts {
namespace {

// Channel levels of the 6x6x6 cube: index 16 + 36r + 6g + b takes levels r, g and b.
constexpr std::array<uint8_t, 6> CubeLevels = {0, 95, 135, 175, 215, 255};
constexpr uint8_t CubeStart = 16;
constexpr uint8_t GreyStart = 232;
constexpr uint32_t Greys = 24;
constexpr uint32_t XtermColours = 240;  // the cube and the greys; the first 16 vary

using Lab = std::array<float, 3>;

float Linear(uint8_t level) {
  const float value = static_cast<float>(level) / 255.0F;
  // Undoes the sRGB curve to linear light, which the OKLab matrices take; below 0.04045 the curve
  // is a straight line.
  return value <= 0.04045F ? value / 12.92F : std::pow((value + 0.055F) / 1.055F, 2.4F);
}

// OKLab: distances in it follow how different colours look, hue included.
Lab OkLab(const Rgb& colour) {
  const float r = Linear(colour[0]);
  const float g = Linear(colour[1]);
  const float b = Linear(colour[2]);
  const float l = std::cbrt(0.4122214708F * r + 0.5363325363F * g + 0.0514459929F * b);
  const float m = std::cbrt(0.2119034982F * r + 0.6806995451F * g + 0.1073969566F * b);
  const float s = std::cbrt(0.0883024619F * r + 0.2817188376F * g + 0.6299787005F * b);
  return {0.2104542553F * l + 0.7936177850F * m - 0.0040720468F * s,
          1.9779984951F * l - 2.4285922050F * m + 0.4505937099F * s,
          0.0259040371F * l + 0.7827717662F * m - 0.8086757660F * s};
}

Rgb XtermColour(uint32_t index) {
  if (index >= GreyStart) {
    // Greys step by 10 from 8: index 232 is 8, index 255 is 238.
    const auto grey = static_cast<uint8_t>(8 + (index - GreyStart) * 10);
    return {grey, grey, grey};
  }
  const uint32_t cube = index - CubeStart;
  // For example index 196: cube 180 gives levels 5, 0, 0, so 255, 0, 0.
  return {CubeLevels[cube / 36], CubeLevels[cube / 6 % 6], CubeLevels[cube % 6]};
}

const std::array<Lab, XtermColours>& XtermLab() {
  // Built on the first call; later calls return the same table.
  static const std::array<Lab, XtermColours> colours = [] {
    std::array<Lab, XtermColours> lab{};
    for (uint32_t i = 0; i < XtermColours; ++i) lab[i] = OkLab(XtermColour(CubeStart + i));
    return lab;
  }();
  return colours;
}

}  // namespace

uint8_t NearestXterm256(const Rgb& colour) {
  static_assert(CubeStart + 216 + Greys == 256);
  const Lab wanted = OkLab(colour);
  float best = std::numeric_limits<float>::max();
  uint32_t nearest = 0;
  for (uint32_t i = 0; i < XtermColours; ++i) {
    const Lab& lab = XtermLab()[i];
    float distance = 0;
    // Squared distance is enough to compare; strict less-than keeps the lowest index on a tie.
    for (size_t c = 0; c < 3; ++c) distance += (lab[c] - wanted[c]) * (lab[c] - wanted[c]);
    if (distance < best) {
      best = distance;
      nearest = i;
    }
  }
  // nearest counts from the cube's start, so 16 is added back.
  return static_cast<uint8_t>(CubeStart + nearest);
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
