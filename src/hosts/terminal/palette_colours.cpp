#include "hosts/terminal/palette_colours.h"

#include <bitset>
#include <charconv>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace vrk::hosts {
namespace {

constexpr std::string_view Csi = "\x1b[";
constexpr int DirectColour = 2;
constexpr int IndexedColour = 5;

// Finds the nearest entry of a palette, each colour looked for once.
class NearestIndex {
 public:
  NearestIndex(const Palette& palette, const std::bitset<DacEntries>& candidates)
      : palette(palette), candidates(candidates) {}

  uint8_t operator()(const Rgb& colour) {
    const uint32_t key = uint32_t{colour[0]} << 16 | uint32_t{colour[1]} << 8 | colour[2];
    const auto found = known.find(key);
    if (found != known.end()) return found->second;
    uint32_t best = std::numeric_limits<uint32_t>::max();
    uint8_t index = 0;
    for (uint32_t i = 0; i < palette.size() && best != 0; ++i) {
      if (!candidates[i]) continue;
      uint32_t distance = 0;
      for (size_t c = 0; c < 3; ++c) {
        const int difference = int{palette[i][c]} - int{colour[c]};
        distance += static_cast<uint32_t>(difference * difference);
      }
      if (distance < best) {
        best = distance;
        index = static_cast<uint8_t>(i);
      }
    }
    known.emplace(key, index);
    return index;
  }

 private:
  const Palette& palette;
  const std::bitset<DacEntries>& candidates;
  std::unordered_map<uint32_t, uint8_t> known;
};

std::vector<int> Parameters(std::string_view text) {
  std::vector<int> values;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(';', start), text.size());
    int value = 0;
    std::from_chars(text.data() + start, text.data() + end, value);
    values.push_back(value);
    start = end + 1;
  }
  return values;
}

// The parameters of one SGR sequence with its direct colours made indices.
std::string IndexedSgr(std::string_view parameters, NearestIndex& nearest) {
  const std::vector<int> values = Parameters(parameters);
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (!out.empty()) out += ';';
    const bool colour = (values[i] == 38 || values[i] == 48) && i + 4 < values.size() &&
                        values[i + 1] == DirectColour;
    if (!colour) {
      out += std::to_string(values[i]);
      continue;
    }
    const Rgb rgb = {static_cast<uint8_t>(values[i + 2]), static_cast<uint8_t>(values[i + 3]),
                     static_cast<uint8_t>(values[i + 4])};
    out += std::to_string(values[i]) + ";" + std::to_string(IndexedColour) + ";" +
           std::to_string(nearest(rgb));
    i += 4;
  }
  return out;
}

void AppendHex(std::string& out, uint8_t value) {
  constexpr std::string_view Digits = "0123456789abcdef";
  out += Digits[value >> 4];
  out += Digits[value & 0xF];
}

}  // namespace

std::string TerminalPalette::Set(std::span<const uint8_t> screen, uint8_t border,
                                 const Palette& now) {
  std::bitset<DacEntries> used;
  used.set(border);
  for (const uint8_t index : screen) used.set(index);
  std::string entries;
  for (uint32_t i = 0; i < now.size(); ++i) {
    if (!used[i] || (set[i] && colours[i] == now[i])) continue;
    entries += ';' + std::to_string(i) + ";#";
    for (const uint8_t level : now[i]) AppendHex(entries, level);
    colours[i] = now[i];
    set.set(i);
  }
  // One sequence sets them all: "OSC 4 ; index ; colour ; index ; colour ... ST".
  return entries.empty() ? std::string() : "\x1b]4" + entries + "\x1b\\";
}

std::string TerminalPalette::ToIndices(std::string_view cells) const {
  NearestIndex nearest(colours, set);
  std::string out;
  out.reserve(cells.size());
  size_t at = 0;
  while (true) {
    const size_t start = cells.find(Csi, at);
    if (start == std::string_view::npos) break;
    const size_t parameters = start + Csi.size();
    size_t end = parameters;
    while (end < cells.size() && ((cells[end] >= '0' && cells[end] <= '9') || cells[end] == ';')) {
      ++end;
    }
    if (end == cells.size() || cells[end] != 'm') {
      out.append(cells.substr(at, end - at));
      at = end;
      continue;
    }
    out.append(cells.substr(at, parameters - at));
    out += IndexedSgr(cells.substr(parameters, end - parameters), nearest);
    at = end;
  }
  out.append(cells.substr(at));
  return out;
}

}  // namespace vrk::hosts
