#include "hosts/screen_text/text_recogniser.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <tuple>

#include "common/cp437.h"
#include "hosts/screen_text/eight_pixels.h"

namespace vrk::hosts {
namespace {

constexpr uint32_t Width = ScreenWidth;
constexpr uint32_t Height = ScreenHeight;
constexpr uint32_t Pitch = GlyphPitch;
constexpr uint32_t LastOriginX = Width - GlyphWidth;
// A glyph is evidence of text only with ink to see and background around it: a blank glyph
// cannot be found, and a nearly solid one would be found in every filled area.
constexpr uint32_t MinInk = 2;
constexpr uint32_t MaxInk = GlyphWidth * GlyphHeight * 3 / 4;
// Blanks a run may hold between two of its characters; farther apart they are two runs.
constexpr uint32_t MaxBlanks = 24;
// The least ink a run must have to be taken for text.
constexpr uint32_t MinRunInk = 12;
// How far right and down the shadow of a text may lie.
constexpr uint32_t MaxShadowOffset = 2;

// The first pass works on this many positions at a time.
constexpr uint32_t Lanes = 16;
using LaneBytes = uint8_t __attribute__((vector_size(Lanes)));
// The rows of the columns beside the box that the first pass looks at.
constexpr std::array<uint32_t, 6> SampledHaloRows = {0, 3, 6, 9, 12, 15};
// A glyph's rows from the middle out: most of its ink, and so most of what tells one glyph from
// another, lies in the middle rows.
constexpr std::array<uint32_t, GlyphHeight> RowsByInk = {7, 8,  6, 9,  5, 10, 4, 11,
                                                         3, 12, 2, 13, 1, 14, 0, 15};
// The screen is kept with room after it for the first pass's last lanes.
constexpr uint32_t ScreenPadding = 2 * Lanes + GlyphWidth;
constexpr uint32_t LiveStride = Width + Lanes;

LaneBytes Load(const uint8_t* bytes) {
  LaneBytes lanes;
  std::memcpy(&lanes, bytes, sizeof lanes);
  return lanes;
}

bool None(const LaneBytes& lanes) {
  uint64_t halves[2];
  std::memcpy(halves, &lanes, sizeof halves);
  return (halves[0] | halves[1]) == 0;
}

constexpr uint64_t Low7 = ~HighBits;
// Gathers bit 0 of each byte into one byte, byte 0 into bit 7.
constexpr uint64_t Gather = 0x8040201008040201ULL;

// The eight pixels from `pixels` that are `colour`, the first in bit 7.
uint8_t RowMask(const uint8_t* pixels, uint8_t colour) {
  const uint64_t difference = EightPixels(pixels) ^ (EachByte * colour);
  const uint64_t zero = ~(((difference & Low7) + Low7) | difference) & HighBits;
  return static_cast<uint8_t>(((zero >> 7) * Gather) >> 56);
}

// The set pixels of a glyph's rows.
uint32_t InkOf(std::span<const uint8_t, GlyphHeight> rows) {
  uint32_t ink = 0;
  for (const uint8_t row : rows) ink += static_cast<uint32_t>(std::popcount(row));
  return ink;
}

// Printable ASCII first: where two codes have the same glyph, the text is more likely ASCII.
std::vector<uint8_t> CodesByPreference() {
  std::vector<uint8_t> codes;
  for (uint32_t code = 0x20; code < 0x7F; ++code) codes.push_back(static_cast<uint8_t>(code));
  for (uint32_t code = 1; code < 256; ++code) {
    if (code < 0x20 || code >= 0x7F) codes.push_back(static_cast<uint8_t>(code));
  }
  return codes;
}

}  // namespace

TextRecogniser::TextRecogniser(Font font) {
  std::vector<uint8_t> usable;
  for (const uint8_t code : CodesByPreference()) {
    Pattern pattern;
    std::copy_n(&font[GlyphOffset(code)], GlyphHeight, pattern.begin());
    const uint32_t ink = InkOf(pattern);
    const bool known = std::any_of(usable.begin(), usable.end(),
                                   [&](uint8_t other) { return glyphs[other] == pattern; });
    if (ink < MinInk || ink > MaxInk || known) continue;
    glyphs[code] = pattern;
    usable.push_back(code);
  }
  IndexByRow(usable);
  ChoosePartners(usable);
  ChooseProbes(usable);
  live.resize((probes.size() + 7) / 8 * LiveStride);
  screen.resize(Width * Height + ScreenPadding);
}

// The glyphs by what each of their rows holds.
void TextRecogniser::IndexByRow(const std::vector<uint8_t>& usable) {
  for (uint32_t row = 0; row < GlyphHeight; ++row) {
    for (const uint8_t code : usable) ++withRow[row * 256 + GlyphRow(code, row) + 1];
  }
  for (size_t i = 1; i < withRow.size(); ++i) withRow[i] += withRow[i - 1];
  withRowCodes.resize(withRow.back());
  std::vector<uint16_t> next(withRow.begin(), withRow.end() - 1);
  for (uint32_t row = 0; row < GlyphHeight; ++row) {
    for (const uint8_t code : usable) withRowCodes[next[row * 256 + GlyphRow(code, row)]++] = code;
  }
}

void TextRecogniser::ChoosePartners(const std::vector<uint8_t>& usable) {
  // How many different pairs of bytes the glyphs hold in two rows.
  const auto pairs = [&](uint32_t row, uint32_t other) {
    std::vector<uint32_t> seen;
    for (const uint8_t code : usable) {
      seen.push_back(uint32_t{GlyphRow(code, row)} << 8 | GlyphRow(code, other));
    }
    std::sort(seen.begin(), seen.end());
    return static_cast<size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
  };
  partnerBytes.resize(GlyphHeight * 256);
  for (uint32_t row = 0; row < GlyphHeight; ++row) {
    size_t most = 0;
    for (uint32_t other = 0; other < GlyphHeight; ++other) {
      if (other == row) continue;
      if (const size_t count = pairs(row, other); count > most) {
        most = count;
        partner[row] = static_cast<uint8_t>(other);
      }
    }
    for (const uint8_t code : usable) {
      partnerBytes[row * 256 + GlyphRow(code, row)].set(GlyphRow(code, partner[row]));
    }
  }
}

// Few probe pixels such that every glyph inks at least one: the colours found there are the only
// ones a glyph at that position can have.
void TextRecogniser::ChooseProbes(std::vector<uint8_t> usable) {
  const auto inks = [this](uint8_t code, uint32_t column, uint32_t row) {
    return (GlyphRow(code, row) & (0x80U >> column)) != 0;
  };
  while (!usable.empty()) {
    std::array<uint8_t, 2> best{};
    size_t bestCount = 0;
    for (uint32_t row = 0; row < GlyphHeight; ++row) {
      for (uint32_t column = 0; column < GlyphWidth; ++column) {
        const auto count = static_cast<size_t>(std::count_if(
            usable.begin(), usable.end(), [&](uint8_t code) { return inks(code, column, row); }));
        if (count > bestCount) {
          bestCount = count;
          best = {static_cast<uint8_t>(column), static_cast<uint8_t>(row)};
        }
      }
    }
    probes.push_back(best);
    std::erase_if(usable, [&](uint8_t code) { return inks(code, best[0], best[1]); });
  }
}

const std::vector<TextRun>& TextRecogniser::Recognise(std::span<const uint8_t> next) {
  // The columns that changed on each row, none where left > right.
  std::array<Columns, Height> changed;
  changed.fill({Width, 0});
  bool anyChanged = false;
  for (uint32_t y = 0; y < Height; ++y) {
    const uint8_t* now = &next[y * Width];
    if (scanned && std::memcmp(now, &screen[y * Width], Width) == 0) continue;
    const uint8_t* before = scanned ? &screen[y * Width] : nullptr;
    uint32_t left = 0;
    uint32_t right = Width - 1;
    if (before != nullptr) {
      while (now[left] == before[left]) ++left;
      while (now[right] == before[right]) --right;
    }
    changed[y] = {left, right};
    anyChanged = true;
  }
  if (!anyChanged) return runs;
  std::copy(next.begin(), next.end(), screen.begin());
  scanned = true;

  const std::array<Columns, LastOriginY + 1> origins = Origins(changed);
  std::erase_if(matches, [&](const Match& m) {
    return m.x >= origins[m.y].left && m.x <= origins[m.y].right;
  });
  for (uint32_t y = 0; y <= LastOriginY; ++y) {
    if (origins[y].left <= origins[y].right) ScanRow(y, origins[y].left, origins[y].right);
  }
  std::sort(matches.begin(), matches.end());
  BuildRuns();
  return runs;
}

// Per row, the glyph positions to look at again: those whose box, the columns beside it or the
// rows above and below it hold a changed pixel.
auto TextRecogniser::Origins(const std::array<Columns, Height>& changed)
    -> std::array<Columns, LastOriginY + 1> {
  std::array<Columns, LastOriginY + 1> origins;
  for (uint32_t y = 0; y <= LastOriginY; ++y) {
    Columns near{Width, 0};
    for (uint32_t row = y == 0 ? 0 : y - 1; row <= std::min(y + GlyphHeight, Height - 1); ++row) {
      near = {std::min(near.left, changed[row].left), std::max(near.right, changed[row].right)};
    }
    origins[y] = near.left > near.right
                     ? near
                     : Columns{near.left < GlyphWidth ? 0 : near.left - GlyphWidth,
                               std::min(near.right + 1, LastOriginX)};
  }
  return origins;
}

// Most positions hold no glyph. A first pass over sixteen positions at a time keeps, for each
// probe, the positions where the probe's colour is missing from some rows of the columns beside the
// box; only those are looked at closely.
void TextRecogniser::ScanRow(uint32_t y, uint32_t left, uint32_t right) {
  const uint32_t from = std::max(left, 1U);
  const uint32_t to = std::min(right, LastOriginX - 1);
  std::fill(live.begin(), live.end(), 0);
  for (size_t p = 0; p < probes.size(); ++p) {
    const auto [column, row] = probes[p];
    uint8_t* const plane = &live[p / 8 * LiveStride];
    const auto bit = static_cast<uint8_t>(1U << (p % 8));
    for (uint32_t x = from; x <= to; x += Lanes) {
      const LaneBytes colour = Load(&screen[(y + row) * Width + x + column]);
      LaneBytes missing = (Load(&screen[(y + row) * Width + x - 1]) != colour) &
                          (Load(&screen[(y + row) * Width + x + GlyphWidth]) != colour);
      if (None(missing)) continue;  // as in every plain area
      for (const uint32_t haloRow : SampledHaloRows) {
        const uint8_t* const beside = &screen[(y + haloRow) * Width + x];
        missing &= (Load(beside - 1) != colour) & (Load(beside + GlyphWidth) != colour);
      }
      const LaneBytes bits = Load(plane + x) | (missing & bit);
      std::memcpy(plane + x, &bits, Lanes);
    }
    plane[0] |= bit;  // a column beside the box lies off the screen
    plane[LastOriginX] |= bit;
  }
  // Eight positions at a time, each byte of `any` nonzero where some probe is live.
  for (uint32_t x = left; x <= right; x += 8) {
    uint64_t any = 0;
    for (size_t plane = 0; plane < live.size(); plane += LiveStride) {
      uint64_t eight;
      std::memcpy(&eight, &live[plane + x], sizeof eight);
      any |= eight;
    }
    while (any != 0) {
      const auto byte = static_cast<uint32_t>(std::countr_zero(any)) / 8;
      if (x + byte > right) break;
      TryOrigin(x + byte, y);
      any &= ~(0xFFULL << byte * 8);
    }
  }
}

void TextRecogniser::TryOrigin(uint32_t x, uint32_t y) {
  std::array<uint8_t, GlyphWidth * GlyphHeight> tried;
  size_t triedCount = 0;
  for (size_t plane = 0; plane * LiveStride < live.size(); ++plane) {
    for (uint32_t bits = live[plane * LiveStride + x]; bits != 0; bits &= bits - 1) {
      const auto [column, row] = probes[plane * 8 + static_cast<size_t>(std::countr_zero(bits))];
      const uint8_t colour = screen[(y + row) * Width + x + column];
      if (std::find(tried.begin(), tried.begin() + triedCount, colour) !=
          tried.begin() + triedCount) {
        continue;
      }
      tried[triedCount++] = colour;
      const int code = Identify(x, y, colour, row);
      if (code < 0 || !Halo(x, y, colour, static_cast<uint8_t>(code))) continue;
      matches.push_back(
          {static_cast<uint16_t>(y), static_cast<uint16_t>(x), static_cast<uint8_t>(code), colour});
    }
  }
}

// The glyph whose set pixels are exactly the pixels of `colour` in the box at (x, y), or -1. The
// row of the probe that found the colour holds some of them: only glyphs with that row, and with
// the box's partner row, are tried, each until a row differs.
int TextRecogniser::Identify(uint32_t x, uint32_t y, uint8_t colour, uint32_t probeRow) const {
  std::array<int16_t, GlyphHeight> masks;
  masks.fill(-1);
  const auto mask = [&](uint32_t r) {
    if (masks[r] < 0) masks[r] = RowMask(&screen[(y + r) * Width + x], colour);
    return static_cast<uint8_t>(masks[r]);
  };
  const uint32_t key = probeRow * 256 + mask(probeRow);
  if (!partnerBytes[key].test(mask(partner[probeRow]))) return -1;  // as for most boxes
  for (uint32_t i = withRow[key]; i < withRow[key + 1]; ++i) {
    const uint8_t code = withRowCodes[i];
    const auto differs = [&](uint32_t r) { return mask(r) != GlyphRow(code, r); };
    if (std::none_of(RowsByInk.begin(), RowsByInk.end(), differs)) return code;
  }
  return -1;
}

uint8_t TextRecogniser::GlyphRow(uint8_t code, uint32_t row) const {
  return glyphs[code][row];
}

// Text leaves the column on each side of a glyph as it was: it is not the glyph's colour. Neither
// does a line of the glyph's own go on above or below it: that is a line of some drawing.
bool TextRecogniser::Halo(uint32_t x, uint32_t y, uint8_t colour, uint8_t code) const {
  for (uint32_t r = 0; r < GlyphHeight; ++r) {
    const uint8_t* pixels = &screen[(y + r) * Width + x];
    if (x > 0 && pixels[-1] == colour) return false;
    if (x < LastOriginX && pixels[GlyphWidth] == colour) return false;
  }
  const auto edgeContinues = [&](uint8_t glyphRow, uint32_t row) {
    return (RowMask(&screen[row * Width + x], colour) & glyphRow) != 0;
  };
  return !(y > 0 && edgeContinues(GlyphRow(code, 0), y - 1)) &&
         !(y < LastOriginY && edgeContinues(GlyphRow(code, GlyphHeight - 1), y + GlyphHeight));
}

std::vector<TextRecogniser::Match> TextRecogniser::WithoutShadows() const {
  // A glyph with the same glyph in another colour just up and left of it is that text's shadow.
  const auto shadow = [this](const Match& m) {
    for (uint32_t dy = 0; dy <= MaxShadowOffset && dy <= m.y; ++dy) {
      for (uint32_t dx = 0; dx <= MaxShadowOffset && dx <= m.x; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const Match first{static_cast<uint16_t>(m.y - dy), static_cast<uint16_t>(m.x - dx), m.code,
                          0};
        for (auto it = std::lower_bound(matches.begin(), matches.end(), first);
             it != matches.end() && it->y == first.y && it->x == first.x && it->code == m.code;
             ++it) {
          if (it->colour != m.colour) return true;
        }
      }
    }
    return false;
  };
  std::vector<Match> text;
  std::copy_if(matches.begin(), matches.end(), std::back_inserter(text),
               [&](const Match& m) { return !shadow(m); });
  return text;
}

// Groups glyphs into runs: per row and colour, glyphs on one grid of GlyphPitch columns.
// Returns the run of each glyph, `glyphs` reordered by row, colour and column.
std::vector<size_t> TextRecogniser::Group(std::vector<Match>& glyphs) {
  std::sort(glyphs.begin(), glyphs.end(), [](const Match& a, const Match& b) {
    return std::tie(a.y, a.colour, a.x) < std::tie(b.y, b.colour, b.x);
  });
  std::vector<size_t> runOf(glyphs.size());
  size_t run = 0;
  for (size_t i = 1; i < glyphs.size(); ++i) {
    const Match& before = glyphs[i - 1];
    const Match& m = glyphs[i];
    const bool joins = before.y == m.y && before.colour == m.colour &&
                       (m.x - before.x) % Pitch == 0 && (m.x - before.x) / Pitch <= MaxBlanks + 1;
    runOf[i] = joins ? run : ++run;
  }
  return runOf;
}

// The pixels of one colour can be read as more than one glyph: a full stop is also a raised dot
// a few rows further down. Of two glyphs of one colour whose boxes overlap, the one in the longer
// run is the text.
void TextRecogniser::DropOverlaps(std::vector<Match>& glyphs) const {
  const std::vector<size_t> runOf = Group(glyphs);
  std::vector<std::pair<uint32_t, uint32_t>> weight;  // glyphs and ink of each run
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (runOf[i] >= weight.size()) weight.emplace_back(0, 0);
    weight[runOf[i]].first += 1;
    weight[runOf[i]].second += Ink(glyphs[i].code);
  }
  std::vector<bool> dropped(glyphs.size());
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Match& a = glyphs[i];
    for (size_t j = i + 1; j < glyphs.size() && glyphs[j].y < a.y + GlyphHeight; ++j) {
      const Match& b = glyphs[j];
      if (a.colour != b.colour || runOf[i] == runOf[j] || a.x + GlyphWidth <= b.x ||
          b.x + GlyphWidth <= a.x) {
        continue;
      }
      // The lighter run loses; of two alike, the lower one.
      if (weight[runOf[j]] > weight[runOf[i]]) {
        dropped[i] = true;
      } else {
        dropped[j] = true;
      }
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (!dropped[i]) glyphs[kept++] = glyphs[i];
  }
  glyphs.resize(kept);
}

void TextRecogniser::BuildRuns() {
  std::vector<Match> text = WithoutShadows();
  DropOverlaps(text);
  const std::vector<size_t> runOf = Group(text);
  runs.clear();
  std::vector<uint32_t> ink;
  for (size_t i = 0; i < text.size(); ++i) {
    const Match& m = text[i];
    if (i > 0 && runOf[i] == runOf[i - 1]) {
      runs.back().text.append((m.x - text[i - 1].x) / Pitch - 1, U' ');
      runs.back().text += Cp437[m.code];
      ink.back() += Ink(m.code);
    } else {
      runs.push_back({m.x, m.y, m.colour, std::u32string(1, Cp437[m.code])});
      ink.push_back(Ink(m.code));
    }
  }
  // A speck or two of one colour may happen to have a small glyph's shape: too little to read.
  for (size_t i = runs.size(); i-- > 0;) {
    if (ink[i] < MinRunInk) runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
  }
  std::sort(runs.begin(), runs.end(), [](const TextRun& a, const TextRun& b) {
    return std::tie(a.y, a.x, a.colour) < std::tie(b.y, b.x, b.colour);
  });
}

uint32_t TextRecogniser::Ink(uint8_t code) const {
  return InkOf(glyphs[code]);
}

}  // namespace vrk::hosts
