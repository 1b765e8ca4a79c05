#pragma once

#include <string>

#include "hosts/screen_text/screen_text.h"

namespace vrk::hosts {

// What a reader who heard the text `before` is told of the text `now`, as plain lines: the whole
// text, group by group, when nothing was heard yet; after that only the lines not heard (the entry
// newly chosen, marked "> ", and the new lines), after a blank line that sets them apart from what
// came before. Empty when nothing is new.
std::string NewLines(const ScreenText& before, const ScreenText& now);

}  // namespace vrk::hosts
