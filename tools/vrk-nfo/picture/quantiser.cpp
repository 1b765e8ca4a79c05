#include "picture/quantiser.h"

#include <dlfcn.h>
#include <libimagequant.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "resources/logo_decoder.h"

namespace vrk::nfo {
namespace {

template <typename T, void (*Destroy)(T*)>
struct Deleter {
  void operator()(T* object) const { Destroy(object); }
};
using Attributes = std::unique_ptr<liq_attr, Deleter<liq_attr, liq_attr_destroy>>;
using Image = std::unique_ptr<liq_image, Deleter<liq_image, liq_image_destroy>>;
using Remapping = std::unique_ptr<liq_result, Deleter<liq_result, liq_result_destroy>>;

constexpr size_t FreeEntries = 256 - Roles.size();
// The quantiser may round a fixed colour's components by a step or two on their way back.
constexpr int FixedColourSlack = 4;

// libimagequant quantises in OpenMP threads, which spin while they wait for each other. On a
// machine with other work that doubles both the processor time and the wall time, for a picture
// that one thread quantises in about 100 ms; so it gets one thread, through its OpenMP runtime's
// own call, found at run time as libimagequant may come with one OpenMP runtime or none.
void UseOneThread() {
  using SetThreads = void (*)(int);
  const auto setThreads = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
  if (setThreads != nullptr) setThreads(1);
}

std::vector<Rgb> DistinctColours(const RoleColours& roles) {
  std::vector<Rgb> distinct(roles.begin(), roles.end());
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  return distinct;
}

int Distance(const liq_color& entry, const Rgb& colour) {
  return std::abs(entry.r - colour[0]) + std::abs(entry.g - colour[1]) +
         std::abs(entry.b - colour[2]);
}

bool Near(const liq_color& entry, const Rgb& colour, int slack) {
  return std::abs(entry.r - colour[0]) <= slack && std::abs(entry.g - colour[1]) <= slack &&
         std::abs(entry.b - colour[2]) <= slack;
}

// Where each of the quantiser's entries goes in the logo's table: the fixed colours to their
// roles' indices, the rest in order to the indices no role takes. Nothing when a fixed colour
// did not come back, and the rest would not fit.
std::optional<std::array<uint8_t, 256>> Placement(const liq_palette& palette,
                                                  const RoleColours& roles) {
  std::array<int, 256> slot;
  slot.fill(-1);
  for (size_t r = 0; r < Roles.size(); ++r) {
    // The nearest free entry, so that a picture's colour close to a fixed one stays its own.
    std::optional<unsigned> nearest;
    for (unsigned e = 0; e < palette.count; ++e) {
      if (slot[e] < 0 && Near(palette.entries[e], roles[r], FixedColourSlack) &&
          (!nearest || Distance(palette.entries[e], roles[r]) <
                           Distance(palette.entries[*nearest], roles[r]))) {
        nearest = e;
      }
    }
    if (nearest) slot[*nearest] = Roles[r].index;
  }
  int next = 0;
  for (unsigned e = 0; e < palette.count; ++e) {
    if (slot[e] >= 0) continue;
    // The quantiser sometimes finds a role colour among the picture's too: one entry will do.
    const auto same = std::find_if(roles.begin(), roles.end(), [&](const Rgb& colour) {
      return Near(palette.entries[e], colour, 0);
    });
    if (same != roles.end()) {
      slot[e] = Roles[static_cast<size_t>(same - roles.begin())].index;
      continue;
    }
    while (next < 256 && IsRole(static_cast<uint8_t>(next))) ++next;
    if (next == 256) return std::nullopt;
    slot[e] = next++;
  }
  std::array<uint8_t, 256> placement{};
  std::transform(slot.begin(), slot.end(), placement.begin(),
                 [](int s) { return static_cast<uint8_t>(std::max(s, 0)); });
  return placement;
}

}  // namespace

Result<DecodedGif> QuantiseLogo(std::span<const uint8_t> rgb, const RoleColours& roles,
                                float dither) {
  std::vector<uint8_t> rgba(size_t{LogoSize} * 4, 255);
  for (size_t i = 0; i < LogoSize; ++i) std::copy_n(&rgb[3 * i], 3, &rgba[4 * i]);

  UseOneThread();
  const std::vector<Rgb> fixed = DistinctColours(roles);
  const Attributes attributes(liq_attr_create());
  if (!attributes) return Error{"libimagequant cannot start"};
  if (liq_set_max_colors(attributes.get(), static_cast<int>(FreeEntries + fixed.size())) !=
      LIQ_OK) {
    return Error{"libimagequant refuses the number of colours"};
  }
  const Image image(liq_image_create_rgba(attributes.get(), rgba.data(), LogoWidth, LogoHeight, 0));
  if (!image) return Error{"libimagequant cannot take the picture"};
  for (const Rgb& colour : fixed) {
    if (liq_image_add_fixed_color(image.get(), {colour[0], colour[1], colour[2], 255}) != LIQ_OK) {
      return Error{"libimagequant refuses one of the screen's colours"};
    }
  }
  liq_result* quantised = nullptr;
  if (liq_image_quantize(image.get(), attributes.get(), &quantised) != LIQ_OK) {
    return Error{"libimagequant cannot make a palette for the picture"};
  }
  const Remapping remapping(quantised);
  if (liq_set_dithering_level(remapping.get(), dither) != LIQ_OK) {
    return Error{"libimagequant refuses the dithering level"};
  }
  std::vector<uint8_t> entries(LogoSize);
  if (liq_write_remapped_image(remapping.get(), image.get(), entries.data(), entries.size()) !=
      LIQ_OK) {
    return Error{"libimagequant cannot map the picture to its palette"};
  }
  // The palette is final only once the picture is mapped.
  const liq_palette& palette = *liq_get_palette(remapping.get());
  const auto placement = Placement(palette, roles);
  if (!placement) return Error{"libimagequant left out one of the screen's colours"};

  DecodedGif logo;
  logo.width = LogoWidth;
  logo.height = LogoHeight;
  logo.colourCount = 256;
  for (unsigned e = 0; e < palette.count; ++e) {
    const liq_color& c = palette.entries[e];
    std::copy_n(std::array{c.r, c.g, c.b}.begin(), 3, &logo.colours[3 * (*placement)[e]]);
  }
  for (size_t r = 0; r < Roles.size(); ++r) {
    std::copy_n(roles[r].begin(), 3, &logo.colours[3 * Roles[r].index]);
  }
  logo.pixels.resize(LogoSize);
  std::transform(entries.begin(), entries.end(), logo.pixels.begin(),
                 [&](uint8_t e) { return (*placement)[e]; });
  return logo;
}

}  // namespace vrk::nfo
