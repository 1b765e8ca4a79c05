/*
 * Creates the recogniser once the watched font appears, then groups each screen's runs while
 * keeping the previous reading.
 */
#include "hosts/screen_text/screen_reader.h"

namespace vrk::hosts {

const std::vector<TextRun>& ScreenReader::Runs(std::span<const uint8_t> screen) {
  static const std::vector<TextRun> none;
  if (!recogniser && fontWatch.Font()) recogniser.emplace(*fontWatch.Font());
  return recogniser ? recogniser->Recognise(screen) : none;
}

const ScreenText& ScreenReader::Read(std::span<const uint8_t> screen) {
  // Shifted first, so Changes() compares this reading with the last one even when no runs are
  // found.
  previous = std::move(current);
  const std::vector<TextRun>& runs = Runs(screen);
  current = runs.empty() ? ScreenText{} : GroupText(screen, runs);
  return current;
}

}  // namespace vrk::hosts
