// vrk-logo: draws the group's logo, "VORKEL" in chrome over copper bars with its reflection,
// and writes it as a 400 x 200 GIF whose palette also colours the rest of the info screen.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "common/colour_table.h"
#include "common/exit_status.h"
#include "io/file_bytes.h"
#include "picture/gif_codec.h"
#include "picture/role_colours.h"
#include "resources/logo_decoder.h"

namespace {

using vrk::ColourTable;
using vrk::LogoHeight;
using vrk::LogoWidth;

// Of the colours with a role on the screen (role_colours.h), the logo draws only the background.
constexpr uint8_t Background = vrk::ScreenBackground;

// The logo's own ranges.
constexpr uint8_t CopperFirst = 20;   // 3 bars of 8 levels
constexpr uint8_t ChromeFirst = 100;  // 64 steps from the top of the letters to the bottom
constexpr uint8_t LightFirst = 168;   // 16 steps of bevel facing the light
constexpr uint8_t ShadeFirst = 184;   // 16 steps of bevel facing away
constexpr uint8_t Outline = 200;
constexpr uint8_t DropShadow = 201;
constexpr uint8_t Glow = 202;
constexpr uint8_t ReflectionFirst = 204;  // 16 steps
constexpr uint8_t StarFirst = 240;        // 8 steps

struct Vec {
  double x, y;
};
Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y};
}
double Dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y;
}
double Length(Vec a) {
  return std::sqrt(Dot(a, a));
}

constexpr double Stroke = 10;  // half the thickness of a letter's strokes

double Capsule(Vec p, Vec a, Vec b) {
  const Vec pa = p - a, ba = b - a;
  const double h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0, 1.0);
  return Length({pa.x - ba.x * h, pa.y - ba.y * h}) - Stroke;
}

double Ring(Vec p, Vec centre, double rx, double ry) {
  const Vec q = p - centre;
  const double k = Length({q.x / rx, q.y / ry});
  return std::abs((k - 1) * std::min(rx, ry)) - Stroke;
}

// Letters in a 56 x 100 box, as signed distances: negative inside.
double Letter(char letter, Vec p) {
  const double stem = Capsule(p, {8, 6}, {8, 94});
  switch (letter) {
    case 'V':
      return std::min(Capsule(p, {4, 6}, {28, 94}), Capsule(p, {52, 6}, {28, 94}));
    case 'O':
      return Ring(p, {28, 50}, 19, 41);
    case 'R': {
      const double bowl = std::max(std::abs(Length(p - Vec{30, 28}) - 22) - Stroke, 30 - p.x);
      return std::min({stem, bowl, Capsule(p, {8, 6}, {30, 6}), Capsule(p, {8, 50}, {30, 50}),
                       Capsule(p, {28, 52}, {50, 94})});
    }
    case 'K':
      return std::min({stem, Capsule(p, {50, 6}, {12, 54}), Capsule(p, {22, 44}, {50, 94})});
    case 'E':
      return std::min({stem, Capsule(p, {8, 6}, {50, 6}), Capsule(p, {8, 50}, {40, 50}),
                       Capsule(p, {8, 94}, {50, 94})});
    default:  // 'L'
      return std::min(stem, Capsule(p, {8, 94}, {50, 94}));
  }
}

constexpr char Name[] = "VORKEL";
constexpr double NameLeft = 14, NameTop = 24, LetterAdvance = 64, Slant = 0.18;

double NameDistance(Vec p) {
  // Slanted forward: undo the shear, then find the nearest letter.
  const Vec upright{p.x + (p.y - (NameTop + 50)) * Slant, p.y};
  double d = 1e9;
  for (int i = 0; i < 6; ++i) {
    d = std::min(
        d, Letter(Name[i], {upright.x - (NameLeft + i * LetterAdvance), upright.y - NameTop}));
  }
  return d;
}

constexpr std::array<std::array<int, 4>, 4> Bayer = {
    {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};

bool Dither(double level, int x, int y) {
  return level * 16 > Bayer[y & 3][x & 3] + 0.5;
}

uint8_t Ramp(uint8_t first, int steps, double t) {
  return static_cast<uint8_t>(first + std::clamp(static_cast<int>(t * steps), 0, steps - 1));
}

uint8_t LetterPixel(Vec p, double d) {
  const double e = 0.75;
  const Vec gradient{NameDistance({p.x + e, p.y}) - NameDistance({p.x - e, p.y}),
                     NameDistance({p.x, p.y + e}) - NameDistance({p.x, p.y - e})};
  const double g = std::max(Length(gradient), 1e-6);
  // Light from the upper left: edges whose outside faces it catch it.
  const double facing = Dot({gradient.x / g, gradient.y / g}, {-0.7071, -0.7071});
  if (-d < 3.5) {
    return facing > 0 ? Ramp(LightFirst, 16, facing) : Ramp(ShadeFirst, 16, 1 + facing);
  }
  const double t = (p.y - (NameTop - Stroke)) / (100 + 2 * Stroke);
  return Ramp(ChromeFirst, 64, t + 0.04 * std::sin(p.x * 0.05));
}

uint8_t BackgroundPixel(int x, int y) {
  // Stars: a fixed scatter, a few with a cross of light.
  // Unsigned, so that the products wrap instead of overflowing.
  const uint32_t hash = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
  if (hash % 211 == 0) return static_cast<uint8_t>(StarFirst + hash / 211 % 8);
  // Copper bars, fading into the background towards the sides.
  constexpr std::array<int, 3> barCentres = {44, 80, 116};
  for (int bar = 0; bar < 3; ++bar) {
    const int dy = std::abs(y - barCentres[bar]);
    if (dy > 7) continue;
    const double fade = 1 - std::pow(std::abs(x - 200) / 200.0, 1.5);
    if (!Dither(fade, x, y)) return Background;
    return static_cast<uint8_t>(CopperFirst + bar * 8 + 7 - dy);
  }
  return Background;
}

uint8_t Pixel(int x, int y) {
  const Vec p{x + 0.5, y + 0.5};
  const double d = NameDistance(p);
  if (d < 0) return LetterPixel(p, d);
  if (d < 2) return Outline;
  if (d < 3.5) return Glow;
  if (NameDistance({p.x - 6, p.y - 6}) < 0) return DropShadow;
  // The reflection on the floor below, squashed and fading out.
  constexpr double Floor = NameTop + 100 + Stroke + 4;
  if (p.y > Floor) {
    const double depth = (p.y - Floor) / (LogoHeight - Floor);
    const Vec mirrored{p.x + std::sin(p.y * 0.6) * 1.5, Floor - (p.y - Floor) * 2.2};
    if (NameDistance(mirrored) < 0 && Dither(1 - depth, x, y)) {
      return Ramp(ReflectionFirst, 16, 1 - depth);
    }
  }
  return BackgroundPixel(x, y);
}

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A colour along a gradient of stops spread evenly over 0 to 1.
Rgb Gradient(const std::vector<Rgb>& stops, double t) {
  const double at = std::clamp(t, 0.0, 1.0) * static_cast<double>(stops.size() - 1);
  const size_t i = std::min(static_cast<size_t>(at), stops.size() - 2);
  return Mix(stops[i], stops[i + 1], at - static_cast<double>(i));
}

ColourTable MakePalette() {
  std::array<Rgb, 256> colours{};
  for (int i = 0; i < 256; ++i) colours[i] = {i * 0.5, i * 0.5, i * 0.6};  // unused: dim greys
  auto ramp = [&](uint8_t first, int steps, const std::vector<Rgb>& stops) {
    for (int i = 0; i < steps; ++i) colours[first + i] = Gradient(stops, i / (steps - 1.0));
  };
  // Chrome: a deep sky down to a white horizon, then dark earth rising to gold.
  ramp(ChromeFirst, 32, {{20, 30, 110}, {80, 130, 230}, {180, 220, 255}, {250, 252, 255}});
  ramp(ChromeFirst + 32, 32, {{50, 24, 40}, {150, 70, 50}, {235, 160, 70}, {255, 235, 170}});
  ramp(LightFirst, 16, {{200, 220, 255}, {255, 255, 255}});
  ramp(ShadeFirst, 16, {{30, 10, 60}, {110, 70, 170}});
  const std::array<Rgb, 3> bars = {Rgb{255, 60, 160}, Rgb{60, 200, 255}, Rgb{255, 170, 40}};
  for (int bar = 0; bar < 3; ++bar)
    ramp(CopperFirst + bar * 8, 8, {{20, 10, 40}, bars[bar], {255, 255, 255}});
  ramp(ReflectionFirst, 16, {{14, 12, 44}, {70, 90, 170}});
  ramp(StarFirst, 8, {{60, 60, 90}, {230, 230, 255}});
  colours[Outline] = {0, 0, 0};
  colours[DropShadow] = {0, 0, 4};
  colours[Glow] = {70, 40, 150};
  for (size_t r = 0; r < vrk::nfo::Roles.size(); ++r) {
    const vrk::nfo::Rgb& c = vrk::nfo::DefaultRoleColours[r];
    colours[vrk::nfo::Roles[r].index] = {static_cast<double>(c[0]), static_cast<double>(c[1]),
                                         static_cast<double>(c[2])};
  }
  ColourTable rgb{};
  for (int i = 0; i < 256; ++i) {
    rgb[3 * i] = static_cast<uint8_t>(std::lround(colours[i].r));
    rgb[3 * i + 1] = static_cast<uint8_t>(std::lround(colours[i].g));
    rgb[3 * i + 2] = static_cast<uint8_t>(std::lround(colours[i].b));
  }
  return rgb;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vrk-logo LOGO.gif\n");
    return vrk::exit_status::Usage;
  }
  vrk::nfo::DecodedGif logo;
  logo.width = LogoWidth;
  logo.height = LogoHeight;
  logo.pixels.resize(vrk::LogoSize);
  for (uint32_t y = 0; y < LogoHeight; ++y) {
    for (uint32_t x = 0; x < LogoWidth; ++x) {
      logo.pixels[y * LogoWidth + x] = Pixel(static_cast<int>(x), static_cast<int>(y));
    }
  }
  logo.colours = MakePalette();
  const vrk::Result<std::vector<uint8_t>> gif = vrk::nfo::EncodeGif(logo);
  if (!gif.ok()) {
    std::fprintf(stderr, "vrk-logo: %s\n", gif.error().c_str());
    return vrk::exit_status::Failed;
  }
  if (const vrk::Status written = vrk::nfo::WriteFile(argv[1], *gif); !written.ok()) {
    std::fprintf(stderr, "vrk-logo: %s\n", written.error().c_str());
    return vrk::exit_status::CannotCreate;
  }
  return vrk::exit_status::Ok;
}
