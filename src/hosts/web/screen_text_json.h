#pragma once

#include <string>
#include <vector>

#include "hosts/screen_text.h"

namespace vrk::hosts {

// The screen's text as the page takes it, in JSON:
//   {"characterWidth", "characterHeight",
//    "groups": [{"list", "lines": [{"x", "y", "text", "chosen"}, ...]}, ...],
//    "changes": ["text", ...]}
// Places and sizes are screen pixels, each text UTF-8 without the blanks it is indented by; the
// changes are the lines a reader has not heard yet.
std::string ScreenTextJson(const ScreenText& text, const std::vector<TextLine>& changes);

}  // namespace vrk::hosts
