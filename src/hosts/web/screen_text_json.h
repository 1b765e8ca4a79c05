#pragma once

#include <string>
#include <vector>

#include "hosts/screen_text/screen_text.h"

namespace vrk::hosts {

// The screen's text as the page takes it, in JSON:
//   {"characterWidth", "characterHeight",
//    "groups": [{"list", "lines": [{"x", "y", "chosen", "news", "text", "plain"}, ...]}, ...]}
// Places and sizes are screen pixels; "text" is the line in UTF-8 without the blanks it is
// indented by, "plain" the line as a copy gives it (PlainLine); "news" marks the lines among
// `changes`, those a reader has not heard yet.
std::string ScreenTextJson(const ScreenText& text, const std::vector<TextLine>& changes);

}  // namespace vrk::hosts
