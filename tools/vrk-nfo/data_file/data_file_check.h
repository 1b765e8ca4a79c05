#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vrk::nfo {

struct Problem {
  uint64_t offset;  // in the data file
  std::string message;
  // What the viewer does about it where it reads on: empty where its reading stops there.
  std::string readOn{};
};

// Walks a data file the way the viewer reads it and lists every problem that keeps the viewer
// from showing it as meant. An empty list is a file the viewer shows correctly; whether it shows
// one with problems at all is the viewer's own run to say (ViewerReading).
std::vector<Problem> CheckDataFile(std::span<const uint8_t> file);

// The same for a logo stream alone, whose first byte lies at startOffset of the data file.
std::vector<Problem> CheckLogoStream(std::span<const uint8_t> stream, uint64_t startOffset);

}  // namespace vrk::nfo
