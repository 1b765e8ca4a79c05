/*
 * Rewrites SGR escape sequences so that their direct colours become 256-colour indices and copies
 * all other text unchanged. Index finds each CSI, reads the digits and semicolons after it, and
 * passes them to IndexedSgr only when an 'm' ends them. IndexedSgr replaces each 38;2 or 48;2
 * group, and Nearest caches each colour's index by its packed RGB.
 */
#include "hosts/terminal/colour_indexer.h"

#include <charconv>
#include <vector>

namespace vrk::hosts {
namespace {

constexpr std::string_view Csi = "\x1b[";
constexpr int DirectColour = 2;
constexpr int IndexedColour = 5;

std::vector<int> Parameters(std::string_view text) {
  std::vector<int> values;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(';', start), text.size());
    int value = 0;
    // A missing or non-numeric field stays 0: "" gives {0} and "1;;2" gives 1, 0, 2.
    std::from_chars(text.data() + start, text.data() + end, value);
    values.push_back(value);
    start = end + 1;
  }
  return values;
}

}  // namespace

uint8_t ColourIndexer::Nearest(const Rgb& colour) {
  // Packs the channels into one key, for example (255, 128, 0) becomes 0xFF8000.
  const uint32_t key = uint32_t{colour[0]} << 16 | uint32_t{colour[1]} << 8 | colour[2];
  const auto found = known.find(key);
  if (found != known.end()) return found->second;
  const uint8_t index = nearest(colour);
  known.emplace(key, index);
  return index;
}

// The parameters of one SGR sequence with its direct colours made indices.
std::string ColourIndexer::IndexedSgr(std::string_view parameters) {
  const std::vector<int> values = Parameters(parameters);
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (!out.empty()) out += ';';
    // Needs 2 after the 38 or 48 and four values in all after it; a shorter group is copied as
    // plain numbers.
    const bool colour = (values[i] == 38 || values[i] == 48) && i + 4 < values.size() &&
                        values[i + 1] == DirectColour;
    if (!colour) {
      out += std::to_string(values[i]);
      continue;
    }
    const Rgb rgb = {static_cast<uint8_t>(values[i + 2]), static_cast<uint8_t>(values[i + 3]),
                     static_cast<uint8_t>(values[i + 4])};
    out += std::to_string(values[i]) + ";" + std::to_string(IndexedColour) + ";" +
           std::to_string(Nearest(rgb));
    // Skips the 2 and the three channels just used.
    i += 4;
  }
  return out;
}

std::string ColourIndexer::Index(std::string_view cells) {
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
    // Not an SGR sequence, or cut off at the end: copied up to the stopping byte, which the next
    // search treats as plain text.
    if (end == cells.size() || cells[end] != 'm') {
      out.append(cells.substr(at, end - at));
      at = end;
      continue;
    }
    out.append(cells.substr(at, parameters - at));
    out += IndexedSgr(cells.substr(parameters, end - parameters));
    // The 'm' stays at `at` and is copied with the following text.
    at = end;
  }
  out.append(cells.substr(at));
  return out;
}

}  // namespace vrk::hosts
