/*
 * Turns a PSF1 or PSF2 console font into glyph rows in code page 437 order, and writes such rows
 * back out as a PSF2 file. ReadConsoleFont reads the bytes, unpacks them when they are gzip, and
 * hands them to ParseConsoleFont. ReadHeader checks the magic, the glyph size and the length, and
 * collects each glyph's characters from the table after the glyphs. ParseConsoleFont then picks a
 * glyph for each position, through those characters or else by position, and RequireScreenGlyphs
 * fails a font that lacks any glyph the screen draws.
 */
#include "data_file/console_font.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "common/cp437.h"
#include "common/utf8.h"
#include "data_file/screen_glyphs.h"
#include "io/gzip.h"
#include "io/input_file.h"

namespace vrk::nfo {
namespace {

constexpr uint8_t Psf1Magic[] = {0x36, 0x04};
constexpr uint8_t Psf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint8_t Psf1Mode512 = 0x01;
constexpr uint8_t Psf1ModeHasTable = 0x06;
constexpr uint32_t Psf2HasTable = 0x01;
constexpr uint32_t Psf2HeaderSize = 32;

// The caller must make sure b holds four bytes from at; ReadHeader reads no further than byte 31,
// and only after it has checked for 32 bytes. The top byte is widened before the shift by 24 so
// that its high bit does not land in a signed int.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}

struct Glyphs {
  uint32_t count = 0;
  // The default of 8 stands for PSF1, whose header has no width field.
  uint32_t width = 8;
  uint32_t height = 0;
  uint32_t bytesPerGlyph = 0;
  // Where the glyph rows start: 4 for PSF1, and the header's own field for PSF2.
  size_t offset = 0;
  // For each glyph, the single characters it shows (sequences are left out).
  std::vector<std::vector<char32_t>> characters;
  bool hasTable = false;
};

// Upper-case and zero-padded: Hex(0x41, 4) gives "0041".
std::string Hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// Each entry is 16 bits, little-endian, and each glyph's list ends with 0xFFFF. Everything from
// 0xFFFE to that end is a sequence and is skipped, 0xFFFE included, because inSequence is set
// before the push. When the file ends early, the glyphs after that point keep empty lists.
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
  // 0x80 to 0xBF is a continuation byte where a lead belongs, so it counts as malformed.
  const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return std::nullopt;
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07. Take "é", C3 A9: (0xC3 & 0x1F) <<
  // 6 | 0x29 gives 0xE9.
  char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    // On a bad continuation byte, that byte is not consumed, so the caller reads it again as a new
    // lead or as a 0xFE or 0xFF marker.
    if (at >= b.size() || (b[at] & 0xC0) != 0x80) return std::nullopt;
    value = value << 6 | (b[at++] & 0x3F);
  }
  return value;
}

// Entries are UTF-8, a glyph's list ends at 0xFF, and 0xFE starts the sequences, which are
// dropped. Malformed characters are skipped without ending the list.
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

Result<Glyphs> ReadHeader(const std::vector<uint8_t>& b) {
  Glyphs glyphs;
  if (b.size() >= 4 && std::equal(std::begin(Psf1Magic), std::end(Psf1Magic), b.begin())) {
    // The low mode bit selects 512 glyphs; otherwise there are 256.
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
    return Error{"not a PSF1 or PSF2 console font"};
  }
  // Each row must be one byte, so bytesPerGlyph has to equal the height.
  if (glyphs.width != GlyphWidth || glyphs.height != GlyphHeight ||
      glyphs.bytesPerGlyph != GlyphHeight) {
    return Error{"the font's glyphs are " + std::to_string(glyphs.width) + " x " +
                 std::to_string(glyphs.height) + "; the screen needs 8 x 16"};
  }
  // The limit on count and the 64-bit product keep the sum from wrapping. For example, 512 glyphs
  // at offset 32 need 8224 bytes.
  if (glyphs.count > 65536 || glyphs.offset + uint64_t{glyphs.count} * GlyphHeight > b.size()) {
    return Error{"the font file is cut short"};
  }
  if (glyphs.hasTable) {
    const size_t table = glyphs.offset + size_t{glyphs.count} * GlyphHeight;
    // The two magics differ in their first byte, so that byte is enough to tell the formats apart.
    if (b[0] == Psf1Magic[0])
      ReadPsf1Table(b, table, glyphs);
    else
      ReadPsf2Table(b, table, glyphs);
  }
  return glyphs;
}

}  // namespace

Result<ConsoleFont> ParseConsoleFont(const std::vector<uint8_t>& bytes) {
  const Result<Glyphs> header = ReadHeader(bytes);
  if (!header.ok()) return header.Failure();
  const Glyphs& glyphs = header.value();
  ConsoleFont result;
  result.mappedThroughUnicode = glyphs.hasTable;

  // Position in code page 437 -> glyph of the font.
  std::array<std::optional<uint32_t>, GlyphCount> source;
  if (glyphs.hasTable) {
    std::map<char32_t, uint32_t> glyphOf;
    // Counting down means the lowest-numbered glyph is written last. If glyphs 3 and 40 both list
    // U+00E9, the map keeps 3.
    for (uint32_t glyph = glyphs.count; glyph-- > 0;) {
      for (const char32_t c : glyphs.characters[glyph]) glyphOf[c] = glyph;
    }
    for (uint32_t code = 0; code < GlyphCount; ++code) {
      auto found = glyphOf.find(Cp437[code]);
      // The sharp s doubles as a beta; either will do.
      if (found == glyphOf.end() && code == 0xE1) found = glyphOf.find(U'\u03B2');
      if (found != glyphOf.end()) source[code] = found->second;
    }
  } else {
    // Without a table, position n takes glyph n. Positions at or past the font's count stay empty.
    for (uint32_t code = 0; code < std::min(GlyphCount, glyphs.count); ++code) {
      source[code] = code;
    }
  }

  for (uint32_t code = 0; code < GlyphCount; ++code) {
    if (!source[code]) continue;
    // This stays inside bytes because ReadHeader checked offset + count × 16 against the size, and
    // every source value is below count.
    const auto glyph =
        bytes.begin() + static_cast<std::ptrdiff_t>(glyphs.offset + *source[code] * GlyphHeight);
    std::copy(glyph, glyph + GlyphHeight, result.font.begin() + GlyphOffset(code));
    // Positions without a glyph keep zero rows and stay clear in present.
    result.present.set(code);
  }
  return result;
}

Status RequireScreenGlyphs(const ConsoleFont& font) {
  // One entry per missing position, for example "0x41 (U+0041)", joined with commas.
  const std::bitset<GlyphCount> missingGlyphs = ScreenGlyphs() & ~font.present;
  if (missingGlyphs.none()) return {};
  std::string missing;
  for (uint32_t code = 0; code < GlyphCount; ++code) {
    if (!missingGlyphs[code]) continue;
    // Appended piece by piece: GCC 12 warns wrongly of overlapping copies in "0x" + ....
    if (!missing.empty()) missing += ", ";
    missing.append("0x").append(Hex(code, 2)).append(" (U+").append(Hex(Cp437[code], 4));
    missing += ')';
  }
  return Error{"the font has no glyph for " + missing};
}

Result<ConsoleFont> ReadConsoleFont(const std::filesystem::path& path) {
  Result<std::vector<uint8_t>> bytes = ReadInput(path, FontInput);
  if (!bytes.ok()) return bytes.Failure();
  // The choice rests on the bytes themselves, not the file name.
  if (IsGzip(*bytes)) {
    bytes = Gunzip(*bytes, FontInput);
    if (!bytes.ok()) return bytes.ErrorIn(path.string());
  }
  Result<ConsoleFont> font = ParseConsoleFont(*bytes);
  if (!font.ok()) return font.ErrorIn(path.string());
  // This check is kept out of ParseConsoleFont, so a font that lacks screen glyphs can still be
  // parsed.
  if (const Status complete = RequireScreenGlyphs(*font); !complete.ok()) {
    return complete.ErrorIn(path.string());
  }
  return font;
}

std::vector<uint8_t> WritePsf2(const FontBytes& font) {
  // Starts as the magic rather than inserting it into an empty vector, which GCC 12 wrongly
  // reports as an overflow.
  std::vector<uint8_t> out(std::begin(Psf2Magic), std::end(Psf2Magic));
  auto le32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // These are the fields after the magic, in ReadHeader's order: version, header size, flags,
  // count, bytes per glyph, height and width.
  for (const uint32_t field :
       {0u, Psf2HeaderSize, Psf2HasTable, GlyphCount, GlyphHeight, GlyphHeight, GlyphWidth})
    le32(field);
  // The glyphs follow the 32-byte header directly, so the header-size field is also their offset.
  out.insert(out.end(), font.begin(), font.end());
  // One entry per glyph, in order: glyph n lists Cp437[n], which is the character ParseConsoleFont
  // looks up for position n.
  for (const char32_t c : Cp437) {
    AppendUtf8(out, c);  // then the end of the glyph's entry
    out.push_back(0xFF);
  }
  return out;
}

}  // namespace vrk::nfo
