#include "hosts/web/screen_text_json.h"

#include <cstdio>

#include "common/data_file_format.h"
#include "common/screen_size.h"
#include "common/utf8.h"
#include "hosts/text_recogniser.h"

namespace vrk::hosts {
namespace {

// A JSON string: quotes and backslashes escaped, control characters as \u00XX.
void AppendString(std::string& out, const std::u32string& text) {
  out += '"';
  for (const char32_t c : text) {
    if (c == U'"' || c == U'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[7];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      AppendUtf8(out, c);
    }
  }
  out += '"';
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

void AppendLine(std::string& out, const TextLine& line) {
  out += '{';
  AppendField(out, "x", line.x);
  AppendField(out, "y", line.y);
  AppendField(out, "chosen", line.chosen);
  out += "\"text\":";
  AppendString(out, line.text);
  out += '}';
}

void AppendGroup(std::string& out, const TextGroup& group) {
  out += '{';
  AppendField(out, "list", group.list);
  out += "\"lines\":[";
  for (const TextLine& line : group.lines) {
    if (&line != &group.lines.front()) out += ',';
    AppendLine(out, line);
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
    if (&group != &text.front()) out += ',';
    AppendGroup(out, group);
  }
  out += "],\"changes\":[";
  for (const TextLine& line : changes) {
    if (&line != &changes.front()) out += ',';
    AppendString(out, line.text);
  }
  out += "]}";
  return out;
}

}  // namespace vrk::hosts
