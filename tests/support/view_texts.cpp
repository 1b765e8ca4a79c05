// Prints the printed lines of every view of the info page, in the order the views are reached
// (the first topic's views from the top, then each further topic), one a line: the view's letter
// (a, b, ...), a tab and the line as the panel draws it. Then the topic names, each after "menu"
// and a tab.
#include <cstdio>

#include "view_lines.h"

int main() {
  for (const auto& [view, lines] : vrk::test::ViewLines()) {
    for (const std::string& line : lines) std::printf("%c\t%s\n", view, line.c_str());
  }
  for (uint8_t topic = 1; topic <= static_cast<uint8_t>(vrk::TopicTable[0]); ++topic) {
    std::printf("menu\t%s\n", vrk::TopicName(topic));
  }
}
