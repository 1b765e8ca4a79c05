/*
 * Turns a picture's bytes into a logo stream, its palette, a note of how it was made, and
 * warnings. A GIF is decoded with giflib first. One of the logo's size with 256 colours, when the
 * user gave no role colours, goes to MakeLogoStream with its own table. Every other picture is
 * loaded by LoadPicture onto the background role's colour, quantised to the role colours by
 * QuantiseLogo, and encoded by EncodeLogoStream. Both paths end in Finished, which adds the
 * contrast warnings of the final palette.
 */
#include "picture/picture_logo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "picture/contrast.h"
#include "picture/gif_logo.h"
#include "picture/quantiser.h"
#include "resources/logo_decoder.h"

namespace vrk::nfo {
namespace {

// The "GIF8" start covers GIF87a and GIF89a alike; anything shorter than four bytes is not taken
// as a GIF.
bool IsGif(std::span<const uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "GIF8", 4) == 0;
}

// A GIF of another size, or with fewer than 256 entries, falls through and is quantised like any
// other picture.
bool KeepsItsTable(const DecodedGif& gif) {
  return gif.width == LogoWidth && gif.height == LogoHeight && gif.colourCount == 256;
}

// Role entries past every colour the pixels use, and black: the padding that encoders put after
// a smaller picture's own colours, which the screen would show as black.
std::vector<std::string> UnsetRoleWarnings(const DecodedGif& gif) {
  // This is the highest index any pixel uses. If pixels use colours 0 to 199, a black role at 250
  // is taken for padding and warned of.
  const uint8_t lastUsed = *std::max_element(gif.pixels.begin(), gif.pixels.end());
  std::vector<std::string> warnings;
  for (const Role& role : Roles) {
    const uint8_t* colour = &gif.colours[3 * role.index];
    if (role.index > lastUsed && colour[0] == 0 && colour[1] == 0 && colour[2] == 0) {
      warnings.push_back(std::string(role.name) + " (" + std::to_string(role.index) +
                         ") is unset in the GIF's table: black, after every colour it uses");
    }
  }
  return warnings;
}

std::string Quantised(const Picture& picture, const LogoOptions& options) {
  // Indexed by Fit's value, so the names must follow the enum's order.
  static constexpr std::array<const char*, 3> FitNames = {"contain", "cover", "stretch"};
  char text[160];
  // snprintf cuts the text at 159 characters, so a long format name only shortens the note. With
  // %.2g, a dither of 0.75 shows as 0.75 and 1 shows as 1.
  std::snprintf(text, sizeof text, "quantised from a %u x %u %s picture (fit %s, dither %.2g)",
                picture.sourceWidth, picture.sourceHeight, picture.format.c_str(),
                FitNames[static_cast<size_t>(options.fit)], options.dither);
  return text;
}

PictureLogo Finished(LogoStream stream, const ColourTable& colours, std::string made,
                     std::vector<std::string> warnings) {
  PictureLogo logo{std::move(stream.bytes), colours, std::move(made), std::move(warnings)};
  // Contrast is judged on the final table, so these warnings follow the GIF's or libvips' own.
  const std::vector<std::string> contrast = ContrastWarnings(colours);
  logo.warnings.insert(logo.warnings.end(), contrast.begin(), contrast.end());
  return logo;
}

}  // namespace

Result<PictureLogo> MakePictureLogo(std::span<const uint8_t> bytes, const LogoOptions& options) {
  if (IsGif(bytes)) {
    // A broken GIF is reported as giflib finds it; libvips' reader would only guess further.
    const Result<DecodedGif> gif = DecodeGif(bytes);
    if (!gif.ok()) return gif.Failure();
    // Role colours given by the user replace the GIF's table, so the GIF is then quantised
    // instead.
    if (KeepsItsTable(*gif) && !options.colours) {
      Result<LogoStream> stream = MakeLogoStream(bytes);
      if (!stream.ok()) return stream.Failure();
      const std::string made = stream->copied ? "copied unchanged" : "re-encoded";
      return Finished(std::move(stream).value(), gif->colours, made, UnsetRoleWarnings(*gif));
    }
  }
  // The background role's colour fills what a contained picture leaves empty and what a
  // transparent one lets through.
  const RoleColours roles = options.colours.value_or(DefaultRoleColours);
  const Result<Picture> picture =
      LoadPicture(bytes, options.fit, RoleColour(roles, ScreenBackground));
  if (!picture.ok()) return picture.ErrorIn("cannot read the picture");
  const Result<DecodedGif> logo = QuantiseLogo(picture->rgb, roles, options.dither);
  if (!logo.ok()) return logo.Failure();
  std::vector<std::string> noticed;
  // libvips' warnings are prefixed so the user can tell them from the contrast warnings added
  // later.
  for (const std::string& warning : picture->warnings) noticed.push_back("libvips: " + warning);
  Result<LogoStream> stream = EncodeLogoStream(*logo);
  if (!stream.ok()) return stream.Failure();
  return Finished(std::move(stream).value(), logo->colours, Quantised(*picture, options), noticed);
}

}  // namespace vrk::nfo
