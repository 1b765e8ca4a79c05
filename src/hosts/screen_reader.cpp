/*
 * Reads the screen's text once the font is known: the recogniser is built on the first Read after
 * FontWatch has the font, the last result is kept as `previous`, and an empty text is returned
 * until then.
 */
#include "hosts/screen_reader.h"

namespace vrk::hosts {

const ScreenText& ScreenReader::Read(std::span<const uint8_t> screen) {
  if (!recogniser && fontWatch.Font()) recogniser.emplace(*fontWatch.Font());
  previous = std::move(current);
  current = recogniser ? GroupText(screen, recogniser->Recognise(screen)) : ScreenText{};
  return current;
}

}  // namespace vrk::hosts
