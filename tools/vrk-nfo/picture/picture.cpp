#include "picture/picture.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vips/vips8>

#include "io/gzip.h"
#include "picture/picture_formats.h"
#include "picture/pixel_limit.h"
#include "picture/svg_check.h"
#include "resources/logo_decoder.h"

namespace vrk::nfo {
namespace {

using vips::VImage;

// What libvips warns about while it reads a picture, from any of its threads. The warnings go
// to the user only when the picture could be read: a failure has its own message.
std::mutex warningsLock;
std::vector<std::string> warnings;

void CollectWarning(const char*, GLogLevelFlags, const char* message, void*) {
  const std::lock_guard lock(warningsLock);
  std::string text = message;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  warnings.push_back(std::move(text));
}

std::vector<std::string> TakeWarnings() {
  const std::lock_guard lock(warningsLock);
  return std::exchange(warnings, {});
}

bool StartVips() {
  static const bool started = [] {
    if (VIPS_INIT("vrk-nfo") != 0) return false;
    // One picture per run: nothing gained by keeping operations around.
    vips_cache_set_max(0);
    AllowOnlyPictureReaders();
    g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, CollectWarning, nullptr);
    return true;
  }();
  return started;
}

// libvips' first line of error text, without the name of the operation that failed.
std::string VipsError(const vips::VError& error) {
  std::string text = error.what();
  if (const size_t newline = text.find('\n'); newline != std::string::npos) text.resize(newline);
  if (const size_t colon = text.find(": "); colon != std::string::npos) text.erase(0, colon + 2);
  vips_error_clear();
  return text.empty() ? "libvips gives no reason" : text;
}

// "jpegload_buffer" and the like, as "jpeg".
std::string FormatOf(const VImage& image) {
  const char* loader = nullptr;
  if (vips_image_get_string(image.get_image(), "vips-loader", &loader) != 0) {
    vips_error_clear();
    return "picture";
  }
  std::string name = loader;
  return name.substr(0, name.find("load"));
}

VImage Resized(std::span<const uint8_t> bytes, const VImage& header, Fit fit) {
  VipsBlob* blob = vips_blob_new(nullptr, bytes.data(), bytes.size());
  auto* options = VImage::option()
                      ->set("height", static_cast<int>(LogoHeight))
                      ->set("option_string", "fail_on=truncated");
  // libvips transforms a picture through its embedded profile only when asked to. One without
  // is taken as sRGB (or, in CMYK, converted with libvips' own CMYK profile).
  if (header.get_typeof(VIPS_META_ICC_NAME) != 0) options->set("export_profile", "srgb");
  if (fit == Fit::cover) options->set("crop", VIPS_INTERESTING_CENTRE);
  if (fit == Fit::stretch) options->set("size", VIPS_SIZE_FORCE);
  try {
    VImage image = VImage::thumbnail_buffer(blob, static_cast<int>(LogoWidth), options);
    vips_area_unref(VIPS_AREA(blob));
    return image;
  } catch (...) {
    vips_area_unref(VIPS_AREA(blob));
    throw;
  }
}

// The picture resized to the logo, flattened onto the background and laid out as Picture::rgb.
std::vector<uint8_t> Fitted(std::span<const uint8_t> bytes, const VImage& header, Fit fit,
                            const Rgb& background) {
  const std::vector<double> backdrop(background.begin(), background.end());
  VImage image = Resized(bytes, header, fit).colourspace(VIPS_INTERPRETATION_sRGB);
  if (image.has_alpha()) {
    image = image.flatten(VImage::option()->set("background", backdrop));
  }
  image = image.extract_band(0, VImage::option()->set("n", 3)).cast(VIPS_FORMAT_UCHAR);
  if (fit == Fit::contain) {
    image = image.gravity(
        VIPS_COMPASS_DIRECTION_CENTRE, static_cast<int>(LogoWidth), static_cast<int>(LogoHeight),
        VImage::option()->set("extend", VIPS_EXTEND_BACKGROUND)->set("background", backdrop));
  }
  size_t size = 0;
  void* pixels = image.write_to_memory(&size);
  const auto* first = static_cast<const uint8_t*>(pixels);
  std::vector<uint8_t> rgb(first, first + size);
  g_free(pixels);
  return rgb;
}

// Refuses a picture the allowed readers do not take, and an SVG that holds more than its own
// drawing.
Status CheckReader(std::span<const uint8_t> bytes) {
  const char* const reader = AllowedReaderOf(bytes);
  if (reader == nullptr) return Error{RefusedFormatError(bytes)};
  return reader == SvgReader ? CheckSvg(bytes) : Status{};
}

// A picture packed with gzip, unpacked: an SVG (.svgz) is the one format read so, and is unpacked
// here, bounded, rather than by librsvg, so that its cap holds for what it unpacks to.
Result<std::vector<uint8_t>> UnpackedSvg(std::span<const uint8_t> bytes) {
  Result<std::vector<uint8_t>> svg = Gunzip(bytes, SvgInput);
  if (!svg.ok()) return svg.Failure();
  if (const char* const reader = AllowedReaderOf(*svg); reader == nullptr || reader != SvgReader) {
    return Error{"it is packed with gzip and holds no SVG (an SVG is the one picture read packed)"};
  }
  return svg;
}

}  // namespace

Result<Picture> LoadPicture(std::span<const uint8_t> packed, Fit fit, const Rgb& background) {
  if (!StartVips()) return Error{"cannot start libvips"};
  std::vector<uint8_t> unpacked;
  if (IsGzip(packed)) {
    Result<std::vector<uint8_t>> svg = UnpackedSvg(packed);
    if (!svg.ok()) return svg.Failure();
    unpacked = std::move(*svg);
  }
  const std::span<const uint8_t> bytes = IsGzip(packed) ? unpacked : packed;
  if (const Status checked = CheckReader(bytes); !checked.ok()) {
    TakeWarnings();
    return checked.Failure();
  }
  Picture picture;
  std::string error;
  try {
    const VImage header = VImage::new_from_buffer(bytes.data(), bytes.size(), "");
    picture.sourceWidth = static_cast<uint32_t>(header.width());
    picture.sourceHeight = static_cast<uint32_t>(header.height());
    picture.format = FormatOf(header);
    const Status limit = CheckPixelLimit(picture.sourceWidth, picture.sourceHeight);
    if (limit.ok()) {
      picture.rgb = Fitted(bytes, header, fit, background);
    } else {
      error = limit.error();
    }
  } catch (const vips::VError& vipsError) {
    const std::string reason = VipsError(vipsError);
    // libvips preferred a blocked reader to the allowed one that takes the picture too.
    error = reason == "operation is blocked" ? RefusedFormatError(bytes) : reason;
  }
  if (error.empty() && picture.rgb.size() != size_t{LogoSize} * 3) {
    error = "libvips made a picture of the wrong size";
  }
  std::vector<std::string> noticed = TakeWarnings();
  if (!error.empty()) return Error{error};
  picture.warnings = std::move(noticed);
  return picture;
}

}  // namespace vrk::nfo
