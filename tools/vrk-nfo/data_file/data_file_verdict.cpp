/*
 * Pairs the problems the static walk finds with the viewer's own run on a data file, and puts both
 * into lines for the user. JudgeDataFile fails only when that run cannot be had.
 */
#include "data_file/data_file_verdict.h"

namespace vrk::nfo {

Result<DataFileVerdict> JudgeDataFile(std::span<const uint8_t> file) {
  const Result<ViewerRun> run = ViewerReading(file);
  if (!run.ok()) return run.Failure();
  return DataFileVerdict{.problems = CheckDataFile(file), .run = *run};
}

std::vector<std::string> VerdictLines(const std::string& path, const DataFileVerdict& verdict) {
  std::vector<std::string> lines;
  for (const Problem& problem : verdict.problems) {
    std::string line = path + ": offset " + std::to_string(problem.offset) + ": " + problem.message;
    // A problem that stops reading only gets "reads on all the same" when the run showed the file
    // anyway.
    if (!problem.readOn.empty()) {
      line += "; vrk-info reads on: " + problem.readOn;
    } else if (verdict.Shown()) {
      line += "; vrk-info reads on all the same";
    }
    lines.push_back(std::move(line));
  }
  // The run's status decides the final line, not the problem list.
  if (!verdict.Shown()) {
    lines.push_back(path + ": vrk-info ends with status " + std::to_string(verdict.run.status) +
                    ": " + verdict.run.printed);
  } else if (verdict.problems.empty()) {
    lines.push_back(path + ": ok");
  } else {
    lines.push_back(path + ": vrk-info shows it, with the problems above");
  }
  return lines;
}

}  // namespace vrk::nfo
