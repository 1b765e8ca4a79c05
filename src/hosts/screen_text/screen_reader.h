#pragma once

#include <optional>
#include <span>
#include <vector>

#include "hosts/screen_text/font_watch.h"
#include "hosts/screen_text/screen_text.h"
#include "hosts/screen_text/text_recogniser.h"

namespace vrk::hosts {

// The screen's text as a host hands it to people: the font learnt from the data file the program
// reads, the text found in it on the screen, grouped, and what changed since the last reading.
class ScreenReader {
 public:
  // Learns the font from what the program on `pc` reads from now on.
  void Watch(machine::Pc& pc) { fontWatch.Watch(pc); }

  // The runs of text on `screen`, not grouped: what a picture of the text places. None until the
  // program has read its font.
  const std::vector<TextRun>& Runs(std::span<const uint8_t> screen);
  // The text on `screen`, nothing until the program has read its font. The reading before it
  // stays in Previous().
  const ScreenText& Read(std::span<const uint8_t> screen);
  const ScreenText& Current() const { return current; }
  const ScreenText& Previous() const { return previous; }
  // The lines of the last reading that the one before did not have (see ChangedLines).
  std::vector<TextLine> Changes() const { return ChangedLines(previous, current); }

 private:
  FontWatch fontWatch;
  std::optional<TextRecogniser> recogniser;
  ScreenText previous;
  ScreenText current;
};

}  // namespace vrk::hosts
