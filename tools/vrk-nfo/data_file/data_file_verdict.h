#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/result.h"
#include "data_file/data_file_check.h"
#include "preview/preview.h"

namespace vrk::nfo {

// A data file as the viewer takes it: the problems a walk of it names, at their offsets, and the
// viewer's own run on it, which alone says whether the file is shown.
struct DataFileVerdict {
  std::vector<Problem> problems;
  ViewerRun run;

  bool Shown() const { return run.status == 0; }
};

Result<DataFileVerdict> JudgeDataFile(std::span<const uint8_t> file);

// The verdict in lines for the user, each starting with `path`: one a problem, saying where the
// viewer reads on and how, then what the viewer makes of the file.
std::vector<std::string> VerdictLines(const std::string& path, const DataFileVerdict& verdict);

}  // namespace vrk::nfo
