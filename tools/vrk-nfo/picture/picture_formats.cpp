#include "picture/picture_formats.h"

#include <vips/vips.h>

#include <array>
#include <string_view>

namespace vrk::nfo {
namespace {

struct Reader {
  const char* type;  // libvips' class of the reader, its file, buffer and source loaders alike
  const char* name;  // the formats it reads, for the user
};

// The formats people make logos from, and the scalable and camera formats beside them.
constexpr std::array<Reader, 7> AllowedReaders = {{
    {"VipsForeignLoadJpeg", "JPEG"},
    {"VipsForeignLoadPng", "PNG"},
    {"VipsForeignLoadNsgif", "GIF"},
    {"VipsForeignLoadWebp", "WebP"},
    {"VipsForeignLoadTiff", "TIFF"},
    {"VipsForeignLoadSvg", SvgReader.data()},
    {"VipsForeignLoadHeif", "HEIF/AVIF"},
}};

struct Signature {
  std::string_view bytes;
  size_t at;  // where in the file they stand
  const char* format;
};

// Formats a picture may come in that are refused, known by their first bytes.
constexpr std::array<Signature, 16> RefusedSignatures = {{
    {"BM", 0, "BMP"},
    {"%PDF", 0, "PDF"},
    {"%!", 0, "PostScript"},
    {"8BPS", 0, "Photoshop (PSD)"},
    {std::string_view("\0\0\1\0", 4), 0, "Windows icon (ICO)"},
    {"gimp xcf", 0, "GIMP (XCF)"},
    {"\xFF\x0A", 0, "JPEG XL"},
    {"JXL ", 4, "JPEG XL"},
    {"jP  ", 4, "JPEG 2000"},
    {"\xFF\x4F\xFF\x51", 0, "JPEG 2000"},
    {"v/1\x01", 0, "OpenEXR"},
    {"SIMPLE  =", 0, "FITS"},
    {"#?RADIANCE", 0, "Radiance HDR"},
    {"#?RGBE", 0, "Radiance HDR"},
    {"qoif", 0, "QOI"},
    {"DDS ", 0, "DirectDraw Surface (DDS)"},
}};

bool Has(std::span<const uint8_t> bytes, const Signature& signature) {
  if (bytes.size() < signature.at + signature.bytes.size()) return false;
  const std::string_view start(reinterpret_cast<const char*>(bytes.data()) + signature.at,
                               signature.bytes.size());
  return start == signature.bytes;
}

// "P1" to "P7" and "Pf"/"PF": the Netpbm formats, told apart from text only by what follows.
bool IsNetpbm(std::span<const uint8_t> bytes) {
  if (bytes.size() < 3 || bytes[0] != 'P') return false;
  const std::string_view kinds = "1234567fF";
  const std::string_view space = " \t\r\n";
  return kinds.find(static_cast<char>(bytes[1])) != std::string_view::npos &&
         space.find(static_cast<char>(bytes[2])) != std::string_view::npos;
}

// The name of a refused format the picture is in, or null when it is none of those known.
const char* KnownFormat(std::span<const uint8_t> bytes) {
  for (const Signature& signature : RefusedSignatures) {
    if (Has(bytes, signature)) return signature.format;
  }
  return IsNetpbm(bytes) ? "Netpbm" : nullptr;
}

bool Installed(const Reader& reader) {
  return g_type_from_name(reader.type) != 0;
}

// For vips_foreign_map, in libvips' order of preference: the loader when it is an allowed buffer
// loader that takes `bytes`, else null.
void* TakenBy(void* loaderClass, void* bytes, void*) {
  auto* const loader = static_cast<VipsForeignLoadClass*>(loaderClass);
  const auto& picture = *static_cast<const std::span<const uint8_t>*>(bytes);
  if ((VIPS_OPERATION_CLASS(loader)->flags & VIPS_OPERATION_BLOCKED) != 0) return nullptr;
  if (!vips_ispostfix(VIPS_OBJECT_CLASS(loader)->nickname, "_buffer")) return nullptr;
  if (loader->is_a_buffer == nullptr) return nullptr;
  return loader->is_a_buffer(picture.data(), picture.size()) ? loader : nullptr;
}

}  // namespace

const char* AllowedReaderOf(std::span<const uint8_t> bytes) {
  void* const loader = vips_foreign_map("VipsForeignLoad", TakenBy, &bytes, nullptr);
  if (loader == nullptr) return nullptr;
  for (const Reader& reader : AllowedReaders) {
    if (Installed(reader) &&
        g_type_is_a(G_TYPE_FROM_CLASS(loader), g_type_from_name(reader.type))) {
      return reader.name;
    }
  }
  return nullptr;
}

void AllowOnlyPictureReaders() {
  vips_block_untrusted_set(TRUE);
  vips_operation_block_set("VipsForeignLoad", TRUE);
  for (const Reader& reader : AllowedReaders) {
    if (Installed(reader)) vips_operation_block_set(reader.type, FALSE);
  }
}

std::string RefusedFormatError(std::span<const uint8_t> bytes) {
  std::string read;
  for (const Reader& reader : AllowedReaders) {
    if (!Installed(reader)) continue;
    if (!read.empty()) read += ", ";
    read += reader.name;
  }
  const char* const format = KnownFormat(bytes);
  const std::string which = format ? std::string("its format, ") + format + "," : "its format";
  return which + " is not one vrk-nfo reads (it reads " + read + "); convert it to PNG first";
}

}  // namespace vrk::nfo
