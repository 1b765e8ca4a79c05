#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/data_file_format.h"
#include "common/screen_size.h"

namespace vrk::hosts {

// An 8 x 16 bitmap font: glyph c is 16 bytes from byte 16 c, one byte a row from the top, bit 7
// the leftmost pixel.

// Characters drawn in one colour on one pixel row, one after the other on a grid of GlyphPitch
// columns, with the blanks between them. (x, y) is the top-left pixel of the first character.
struct TextRun {
  uint32_t x = 0;
  uint32_t y = 0;
  uint8_t colour = 0;
  std::u32string text;

  bool operator==(const TextRun&) const = default;
};

// Finds the text drawn in a font on a 640 x 480 screen of palette indices: wherever the set pixels
// of a glyph were drawn in one colour, at any pixel position, over anything but that colour. Text
// is drawn as on the VGA, one glyph every 9 columns with nothing drawn in the column between, and
// its shadow (the same text drawn first, a pixel or two to the right and below) is not text.
class TextRecogniser {
 public:
  explicit TextRecogniser(Font font);

  // The runs on `screen`, ordered by y, then x. Only what changed since the last call is looked at
  // again.
  const std::vector<TextRun>& Recognise(std::span<const uint8_t> screen);

 private:
  // A glyph found on the screen, its top-left pixel at (x, y); ordered by row.
  struct Match {
    uint16_t y;
    uint16_t x;
    uint8_t code;
    uint8_t colour;
    auto operator<=>(const Match&) const = default;
  };
  // The set pixels of a glyph: a byte a row from the top, bit 7 the leftmost pixel.
  using Pattern = std::array<uint8_t, GlyphHeight>;
  struct Columns {
    uint32_t left, right;  // inclusive
  };
  static constexpr uint32_t LastOriginY = ScreenHeight - GlyphHeight;

  void IndexByRow(const std::vector<uint8_t>& usable);
  void ChoosePartners(const std::vector<uint8_t>& usable);
  void ChooseProbes(std::vector<uint8_t> usable);
  static std::array<Columns, LastOriginY + 1> Origins(
      const std::array<Columns, ScreenHeight>& changed);
  void ScanRow(uint32_t y, uint32_t left, uint32_t right);
  void TryOrigin(uint32_t x, uint32_t y);
  int Identify(uint32_t x, uint32_t y, uint8_t colour, uint32_t probeRow) const;
  uint8_t GlyphRow(uint8_t code, uint32_t row) const;
  bool Halo(uint32_t x, uint32_t y, uint8_t colour, uint8_t code) const;
  uint32_t Ink(uint8_t code) const;
  std::vector<Match> WithoutShadows() const;
  static std::vector<size_t> Group(std::vector<Match>& glyphs);
  void DropOverlaps(std::vector<Match>& glyphs) const;
  void BuildRuns();

  std::array<Pattern, 256> glyphs{};  // those not worth finding left blank
  // The glyphs whose row r holds byte b: withRowCodes from withRow[r * 256 + b] to the next.
  std::array<uint16_t, 16 * 256 + 1> withRow{};
  std::vector<uint8_t> withRowCodes;
  // Per row, the row that best tells apart the glyphs alike in the first (its partner), and for
  // each key of withRow the bytes its glyphs hold in the partner row: most boxes that are no glyph
  // are known by these two rows alone.
  std::array<uint8_t, GlyphHeight> partner{};
  std::vector<std::bitset<256>> partnerBytes;
  std::vector<std::array<uint8_t, 2>> probes;  // (column, row) of the box; every glyph inks one
  std::vector<uint8_t> live;  // per position, a bit for each probe worth a close look
  std::vector<uint8_t> screen;
  bool scanned = false;
  std::vector<Match> matches;  // ordered
  std::vector<TextRun> runs;
};

}  // namespace vrk::hosts
