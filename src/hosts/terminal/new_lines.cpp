#include "hosts/terminal/new_lines.h"

namespace vrk::hosts {

std::string NewLines(const ScreenText& before, const ScreenText& now) {
  if (before.empty()) return PlainText(now);
  std::string lines;
  for (const TextLine& line : ChangedLines(before, now)) {
    // Alone, an entry is marked only when chosen: the one beside it is not news.
    lines += PlainLine(line, line.chosen) + '\n';
  }
  return lines.empty() ? lines : '\n' + lines;
}

}  // namespace vrk::hosts
