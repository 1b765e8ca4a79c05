#include "data_file/screen_glyphs.h"

#include <string_view>

#include "infoscreen/screen_layout.h"
#include "infoscreen/topic_texts.h"

namespace vrk::nfo {
namespace {

// Marks the characters of text, leaving out the NULs that end its lines and, where given, the
// marks that separate its pages.
void Mark(std::string_view text, std::bitset<GlyphCount>& glyphs, char separator = '\0') {
  for (const char c : text) {
    if (c != '\0' && c != separator) glyphs.set(static_cast<uint8_t>(c));
  }
}

}  // namespace

std::bitset<GlyphCount> ScreenGlyphs() {
  std::bitset<GlyphCount> glyphs;
  for (const std::string_view text : {TitleText, HelpLine, ArrowLine}) Mark(text, glyphs);
  for (uint8_t topic = 1; topic <= static_cast<uint8_t>(TopicTable[0]); ++topic) {
    Mark(TopicName(topic), glyphs);
  }
  Mark(PageText, glyphs, PageMark);
  return glyphs;
}

}  // namespace vrk::nfo
