#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "infoscreen/topic_texts.h"

namespace vrk::test {

// The printed lines of every view of the info page, from the program's own texts, by the view's
// letter in the order the views are reached: the first topic's views from the top ('a', 'b',
// ...), then each further topic's.
inline std::map<char, std::vector<std::string>> ViewLines() {
  std::map<char, std::vector<std::string>> views;
  const std::string_view pages = PageText.substr(1);  // past the opening mark
  char view = 'a';
  uint32_t slot = 0;
  size_t at = 0;
  while (at < pages.size()) {
    if (pages[at] == PageMark) {  // a page ends: the next starts a view of its own
      if (slot > 0) ++view;
      slot = 0;
      ++at;
      continue;
    }
    if (slot == LinesPerView) {
      ++view;
      slot = 0;
    }
    const size_t end = pages.find('\0', at);
    const std::string_view line = pages.substr(at, end - at);
    if (!line.empty()) views[view].emplace_back(line);
    ++slot;
    at = end + 1;
  }
  return views;
}

}  // namespace vrk::test
