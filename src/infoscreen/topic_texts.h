#pragma once

#include <cstdint>
#include <string_view>

namespace vrk {

// The count byte, then the topic names, each closed by a NUL (the last by the literal's own).
inline constexpr char TopicTable[] =
    "\x04"
    "Info\0"
    "Members\0"
    "Releases\0"
    "Credits";

// The name of topic n (1-based): after the count byte for n = 1, after the (n - 1)-th NUL else.
const char* TopicName(uint8_t topic);

// The pages, one after the other: '$', page 1, '$', page 2, ..., '$'. Each line ends with a NUL;
// an empty line is a lone NUL.
extern const std::string_view PageText;

inline constexpr char PageMark = '$';
inline constexpr uint32_t LinesPerView = 12;

// Which topic the screen shows and which part of its page. Positions are byte offsets into
// PageText.
struct ViewState {
  uint8_t topicCount = 0;
  uint8_t currentTopic = 1;
  uint8_t highlightedTopic = 1;
  uint32_t viewStart = 0;  // where the view is anchored
  uint32_t nextLine = 0;   // first line to draw; after drawing, the first line not shown
  bool moreBelow = false;  // the page is longer than one view
  bool scrolled = false;   // the view is not the page's first
  bool indicatorShown = false;

  bool operator==(const ViewState&) const = default;
};

}  // namespace vrk
