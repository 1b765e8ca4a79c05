// Prints the printed lines of every view of the info page, in the order the views are reached
// (the first topic's views from the top, then each further topic), one a line: the view's letter
// (a, b, ...), a tab and the line as the panel draws it. Then the topic names, each after "menu"
// and a tab.
#include <cstdio>
#include <string_view>

#include "infoscreen/topic_texts.h"

int main() {
  const std::string_view pages = vrk::PageText.substr(1);  // past the opening mark
  char view = 'a';
  uint32_t slot = 0;
  size_t at = 0;
  while (at < pages.size()) {
    if (pages[at] == vrk::PageMark) {  // a page ends: the next starts a view of its own
      if (slot > 0) ++view;
      slot = 0;
      ++at;
      continue;
    }
    if (slot == vrk::LinesPerView) {
      ++view;
      slot = 0;
    }
    const size_t end = pages.find('\0', at);
    const std::string_view line = pages.substr(at, end - at);
    if (!line.empty()) std::printf("%c\t%.*s\n", view, static_cast<int>(line.size()), line.data());
    ++slot;
    at = end + 1;
  }
  for (uint8_t topic = 1; topic <= static_cast<uint8_t>(vrk::TopicTable[0]); ++topic) {
    std::printf("menu\t%s\n", vrk::TopicName(topic));
  }
}
