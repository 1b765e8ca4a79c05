/*
 * Builds the page's JSON by string appends. ScreenTextJson writes the character size, then each
 * group through AppendGroup, and each line through AppendLine. AppendField always leaves a
 * trailing comma, so every object is closed by a value written without one: the "plain" string,
 * the "lines" array or the "groups" array.
 */
#include "hosts/web/screen_text_json.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "common/data_file_format.h"
#include "common/screen_size.h"
#include "common/utf8.h"
#include "hosts/screen_text/text_recogniser.h"

namespace vrk::hosts {
namespace {

// A JSON string of UTF-8 text: quotes and backslashes escaped, control characters as \u00XX.
void AppendString(std::string& out, std::string_view utf8) {
  out += '"';
  for (const char c : utf8) {
    // Bytes are inspected singly, so the bytes of multibyte UTF-8 sequences, all 0x80 or above,
    // pass through unchanged.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<uint8_t>(c) < 0x20) {
      char escaped[7];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

// Converts to UTF-8 first, so one escaping routine serves both kinds of string.
void AppendString(std::string& out, const std::u32string& text) {
  std::string utf8;
  for (const char32_t c : text) AppendUtf8(utf8, c);
  AppendString(out, utf8);
}

void AppendField(std::string& out, const char* name, uint32_t value) {
  out += '"';
  out += name;
  out += "\":" + std::to_string(value) + ',';
}

void AppendField(std::string& out, const char* name, bool value) {
  out += '"';
  out += name;
  out += value ? "\":true," : "\":false,";
}

void AppendLine(std::string& out, const TextLine& line, bool inList, bool news) {
  out += '{';
  AppendField(out, "x", line.x);
  AppendField(out, "y", line.y);
  AppendField(out, "chosen", line.chosen);
  AppendField(out, "news", news);
  out += "\"text\":";
  AppendString(out, line.text);
  out += ",\"plain\":";
  AppendString(out, PlainLine(line, inList));
  out += '}';
}

void AppendGroup(std::string& out, const TextGroup& group, const std::vector<TextLine>& changes) {
  out += '{';
  AppendField(out, "list", group.list);
  out += "\"lines\":[";
  for (const TextLine& line : group.lines) {
    // A comma goes before every line but the first, which is told apart by address.
    if (&line != &group.lines.front()) out += ',';
    // A line is news when an equal line is anywhere in changes. This is a linear search, so the
    // work grows with lines times changes.
    AppendLine(out, line, group.list,
               std::find(changes.begin(), changes.end(), line) != changes.end());
  }
  out += "]}";
}

}  // namespace

std::string ScreenTextJson(const ScreenText& text, const std::vector<TextLine>& changes) {
  std::string out = "{";
  AppendField(out, "characterWidth", GlyphPitch);
  AppendField(out, "characterHeight", GlyphHeight);
  out += "\"groups\":[";
  for (const TextGroup& group : text) {
    // The same first-element test keeps commas only between groups.
    if (&group != &text.front()) out += ',';
    AppendGroup(out, group, changes);
  }
  out += "]}";
  return out;
}

}  // namespace vrk::hosts
