#include "console_font.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "machine/cp437.h"

namespace vrk::nfo {
namespace {

constexpr uint8_t Psf1Magic[] = {0x36, 0x04};
constexpr uint8_t Psf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint8_t Psf1Mode512 = 0x01;
constexpr uint8_t Psf1ModeHasTable = 0x06;
constexpr uint32_t Psf2HasTable = 0x01;
constexpr uint32_t Psf2HeaderSize = 32;

// Glyphs the screen's own texts draw: printable ASCII, the three arrows of the help line and the
// sharp s after the version number.
bool Needed(uint32_t code) {
  return (code >= 32 && code <= 126) || code == 0x18 || code == 0x19 || code == 0x1D ||
         code == 0xE1;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}

struct Glyphs {
  uint32_t count = 0;
  uint32_t width = 8;
  uint32_t height = 0;
  uint32_t bytesPerGlyph = 0;
  size_t offset = 0;
  // For each glyph, the single characters it shows (sequences are left out).
  std::vector<std::vector<char32_t>> characters;
  bool hasTable = false;
  std::string error;  // empty when the header describes a usable font
};

std::string Hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

void ReadPsf1Table(const std::vector<uint8_t>& b, size_t at, Glyphs& glyphs) {
  glyphs.characters.resize(glyphs.count);
  for (uint32_t glyph = 0; glyph < glyphs.count && at + 1 < b.size(); ++glyph) {
    bool inSequence = false;
    for (; at + 1 < b.size(); at += 2) {
      const char32_t value = b[at] | b[at + 1] << 8;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) inSequence = true;
      if (!inSequence) glyphs.characters[glyph].push_back(value);
    }
    at += 2;
  }
}

// One UTF-8 character at b[at], or nothing for a malformed one; at moves past it.
std::optional<char32_t> Utf8(const std::vector<uint8_t>& b, size_t& at) {
  const uint8_t lead = b[at++];
  const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return std::nullopt;
  char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    if (at >= b.size() || (b[at] & 0xC0) != 0x80) return std::nullopt;
    value = value << 6 | (b[at++] & 0x3F);
  }
  return value;
}

void ReadPsf2Table(const std::vector<uint8_t>& b, size_t at, Glyphs& glyphs) {
  glyphs.characters.resize(glyphs.count);
  for (uint32_t glyph = 0; glyph < glyphs.count && at < b.size(); ++glyph) {
    bool inSequence = false;
    while (at < b.size() && b[at] != 0xFF) {
      if (b[at] == 0xFE) {
        inSequence = true;
        ++at;
        continue;
      }
      const std::optional<char32_t> value = Utf8(b, at);
      if (value && !inSequence) glyphs.characters[glyph].push_back(*value);
    }
    ++at;
  }
}

Glyphs ReadHeader(const std::vector<uint8_t>& b) {
  Glyphs glyphs;
  if (b.size() >= 4 && std::equal(std::begin(Psf1Magic), std::end(Psf1Magic), b.begin())) {
    glyphs.count = b[2] & Psf1Mode512 ? 512 : 256;
    glyphs.height = glyphs.bytesPerGlyph = b[3];
    glyphs.offset = 4;
    glyphs.hasTable = (b[2] & Psf1ModeHasTable) != 0;
  } else if (b.size() >= Psf2HeaderSize &&
             std::equal(std::begin(Psf2Magic), std::end(Psf2Magic), b.begin())) {
    glyphs.offset = Le32(b, 8);
    glyphs.hasTable = (Le32(b, 12) & Psf2HasTable) != 0;
    glyphs.count = Le32(b, 16);
    glyphs.bytesPerGlyph = Le32(b, 20);
    glyphs.height = Le32(b, 24);
    glyphs.width = Le32(b, 28);
  } else {
    glyphs.error = "not a PSF1 or PSF2 console font";
    return glyphs;
  }
  if (glyphs.width != 8 || glyphs.height != 16 || glyphs.bytesPerGlyph != 16) {
    glyphs.error = "the font's glyphs are " + std::to_string(glyphs.width) + " x " +
                   std::to_string(glyphs.height) + "; the screen needs 8 x 16";
    return glyphs;
  }
  if (glyphs.count > 65536 || glyphs.offset + uint64_t{glyphs.count} * 16 > b.size()) {
    glyphs.error = "the font file is cut short";
    return glyphs;
  }
  if (glyphs.hasTable) {
    const size_t table = glyphs.offset + size_t{glyphs.count} * 16;
    if (b[0] == Psf1Magic[0])
      ReadPsf1Table(b, table, glyphs);
    else
      ReadPsf2Table(b, table, glyphs);
  }
  return glyphs;
}

FontResult Failure(std::string error) {
  FontResult result;
  result.error = std::move(error);
  return result;
}

}  // namespace

FontResult ParseConsoleFont(const std::vector<uint8_t>& bytes) {
  const Glyphs glyphs = ReadHeader(bytes);
  if (!glyphs.error.empty()) return Failure(glyphs.error);
  FontResult result;
  result.mappedThroughUnicode = glyphs.hasTable;

  // Position in code page 437 -> glyph of the font.
  std::array<std::optional<uint32_t>, 256> source;
  if (glyphs.hasTable) {
    std::map<char32_t, uint32_t> glyphOf;
    for (uint32_t glyph = glyphs.count; glyph-- > 0;) {
      for (const char32_t c : glyphs.characters[glyph]) glyphOf[c] = glyph;
    }
    for (uint32_t code = 0; code < 256; ++code) {
      auto found = glyphOf.find(machine::Cp437[code]);
      // The sharp s doubles as a beta; either will do.
      if (found == glyphOf.end() && code == 0xE1) found = glyphOf.find(U'\u03B2');
      if (found != glyphOf.end()) source[code] = found->second;
    }
  } else {
    for (uint32_t code = 0; code < std::min<uint32_t>(256, glyphs.count); ++code) {
      source[code] = code;
    }
  }

  std::string missing;
  for (uint32_t code = 0; code < 256; ++code) {
    if (source[code]) {
      const auto glyph =
          bytes.begin() + static_cast<std::ptrdiff_t>(glyphs.offset + *source[code] * 16);
      std::copy(glyph, glyph + 16, result.font.begin() + code * 16);
    } else if (Needed(code)) {
      // Appended piece by piece: GCC 12 warns wrongly of overlapping copies in "0x" + ....
      if (!missing.empty()) missing += ", ";
      missing.append("0x").append(Hex(code, 2)).append(" (U+").append(Hex(machine::Cp437[code], 4));
      missing += ')';
    }
  }
  if (!missing.empty()) result.error = "the font has no glyph for " + missing;
  return result;
}

constexpr size_t MaxFontFileSize = 4 * 1024 * 1024;
// The largest font file read, gzipped or not: console fonts are a few kilobytes.
constexpr uintmax_t MaxFontFileBytes = 1024 * 1024;

FontResult ReadConsoleFont(const std::filesystem::path& path) {
  std::error_code unknown;
  if (const uintmax_t size = std::filesystem::file_size(path, unknown);
      !unknown && size > MaxFontFileBytes) {
    return Failure("'" + path.string() + "' is larger than the 1 MiB a console font file may be");
  }
  // gzread reads a plain file as it is, so one path serves both.
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return Failure("cannot open '" + path.string() + "'");
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  int got = 0;
  while (bytes.size() <= MaxFontFileSize && (got = gzread(file, chunk, sizeof chunk)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  const bool failed = got < 0;
  gzclose(file);
  if (failed) return Failure("cannot read '" + path.string() + "'");
  // A small gzip file can unpack to gigabytes; no console font comes near this size.
  if (bytes.size() > MaxFontFileSize) {
    return Failure(path.string() + " is too large for a console font");
  }
  FontResult result = ParseConsoleFont(bytes);
  if (!result.error.empty()) result.error = path.string() + ": " + result.error;
  return result;
}

std::vector<uint8_t> WritePsf2(const FontBytes& font) {
  // Starts as the magic rather than inserting it into an empty vector, which GCC 12 wrongly
  // reports as an overflow.
  std::vector<uint8_t> out(std::begin(Psf2Magic), std::end(Psf2Magic));
  auto le32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  for (const uint32_t field : {0u, Psf2HeaderSize, Psf2HasTable, 256u, 16u, 16u, 8u}) le32(field);
  out.insert(out.end(), font.begin(), font.end());
  for (const char32_t c : machine::Cp437) {
    // UTF-8 of one character, then the end of the glyph's entry.
    if (c < 0x80) {
      out.push_back(static_cast<uint8_t>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<uint8_t>(0xC0 | c >> 6));
      out.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<uint8_t>(0xE0 | c >> 12));
      out.push_back(static_cast<uint8_t>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
    }
    out.push_back(0xFF);
  }
  return out;
}

}  // namespace vrk::nfo
