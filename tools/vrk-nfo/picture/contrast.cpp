/*
 * Measures contrast between palette colours the way the web's accessibility guidelines do. Each
 * sRGB byte is linearised and the three are weighted into a relative luminance, and two luminances
 * give (lighter + 0.05) / (darker + 0.05). ContrastWarnings tests four fixed foreground and
 * background index pairs against ReadableContrast, and describes each failing pair by role name,
 * index and hex colour.
 */
#include "picture/contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vrk::nfo {
namespace {

// Example: byte 10 gives 0.0392, under 0.04045, so it takes the linear branch, 0.0392 / 12.92 ≈
// 0.00304.
double Linear(uint8_t component) {
  const double c = component / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const Rgb& colour) {
  return 0.2126 * Linear(colour[0]) + 0.7152 * Linear(colour[1]) + 0.0722 * Linear(colour[2]);
}

// What the screen draws on what.
struct Pair {
  uint8_t foreground;
  uint8_t background;
};
constexpr std::array<Pair, 4> Pairs = {{
    {TextColour, PanelBackground},
    {TextColour, MenuFace},
    {TextColour, HelpBar},
    {TitleColour, ScreenBackground},
}};

const char* NameOf(uint8_t index) {
  return std::find_if(Roles.begin(), Roles.end(), [&](const Role& r) { return r.index == index; })
      ->name;
}

Rgb Entry(const ColourTable& palette, uint8_t index) {
  return {palette[3 * index], palette[3 * index + 1], palette[3 * index + 2]};
}

std::string Describe(const ColourTable& palette, uint8_t index) {
  const Rgb c = Entry(palette, index);
  char text[64];
  std::snprintf(text, sizeof text, "%s (%u, #%02x%02x%02x)", NameOf(index), index, c[0], c[1],
                c[2]);
  return text;
}

}  // namespace

double ContrastRatio(const Rgb& a, const Rgb& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<std::string> ContrastWarnings(const ColourTable& palette) {
  std::vector<std::string> warnings;
  for (const Pair& pair : Pairs) {
    const double ratio =
        ContrastRatio(Entry(palette, pair.foreground), Entry(palette, pair.background));
    if (ratio >= ReadableContrast) continue;
    char figures[96];
    // The ratio is cut down to two decimals, not rounded, so 4.499 prints as 4.49 rather than a
    // 4.50 that would seem to pass.
    std::snprintf(figures, sizeof figures, ": contrast %.2f:1, under the %.1f:1 that text needs",
                  std::floor(ratio * 100) / 100, ReadableContrast);
    warnings.push_back(Describe(palette, pair.foreground) + " on " +
                       Describe(palette, pair.background) + figures);
  }
  return warnings;
}

}  // namespace vrk::nfo
