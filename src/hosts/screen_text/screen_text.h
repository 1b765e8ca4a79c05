#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "hosts/screen_text/text_recogniser.h"

namespace vrk::hosts {

// A line of text as a reader meets it: the runs drawn on one pixel row of a group, joined left
// to right with the blanks between them, and where it stands on the screen.
struct TextLine {
  uint32_t x = 0;  // the top-left pixel of its first character
  uint32_t y = 0;
  uint32_t indent = 0;  // characters from the group's leftmost line
  std::u32string text;
  bool chosen = false;  // the entry drawn on a different background in a column of entries

  bool operator==(const TextLine&) const = default;
};

// Text on one background region of the screen (a box, a bar, the screen's own background): its
// lines from the top. `list` is set when the group is a column of entries with one chosen.
struct TextGroup {
  uint8_t background = 0;
  uint32_t left = 0, top = 0, right = 0, bottom = 0;  // the region's extent, inclusive
  std::vector<TextLine> lines;
  bool list = false;

  bool operator==(const TextGroup&) const = default;
};

// The screen's text in reading order: the groups by the top, then the left, of their regions.
using ScreenText = std::vector<TextGroup>;

// Groups `runs`, recognised on `screen`, by the region of one colour that each is drawn on. In a
// column of entries drawn alike, one drawn on a box of another colour inside the column's region
// is the chosen entry of that group. Nothing here knows the program's layout: all of it is
// found on the screen.
ScreenText GroupText(std::span<const uint8_t> screen, const std::vector<TextRun>& runs);

// The lines of `now` that a reader has not heard in `before`: each line whose text or place is
// new, and the chosen entry when the choice moved; in reading order. Everything, when `before`
// is empty.
std::vector<TextLine> ChangedLines(const ScreenText& before, const ScreenText& now);

// A line as plain UTF-8 with its indent, an entry of a list marked "> " when chosen and "  " when
// not.
std::string PlainLine(const TextLine& line, bool inList);
// The whole text in plain UTF-8: each line on its own, a blank line between groups.
std::string PlainText(const ScreenText& text);

}  // namespace vrk::hosts
