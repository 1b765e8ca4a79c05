/*
 * Looks up role colours by palette index and reads a colours file into them. RolePosition gives an
 * index's place in Roles, or Roles.size() when no role has that index; IsRole, RoleColour and the
 * parser all rely on it. ParseRoleColours starts from the default colours and replaces one role
 * for each valid line, stopping at the first bad line with its number. ReadRoleColours reads the
 * file through ReadInput and names the path in any error.
 */
#include "picture/role_colours.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "io/input_file.h"

namespace vrk::nfo {
namespace {

size_t RolePosition(uint8_t index) {
  return static_cast<size_t>(
      std::find_if(Roles.begin(), Roles.end(), [&](const Role& r) { return r.index == index; }) -
      Roles.begin());
}

std::string_view Trimmed(std::string_view text) {
  // Carriage returns are trimmed too, so a file with CRLF line ends parses. An all-blank line
  // becomes empty.
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool ParseHexColour(std::string_view text, Rgb& colour) {
  // "#FFCE46" gives 255, 206, 70. Each pair must be used whole, so "#1 2345" fails: from_chars
  // stops after the "1".
  if (text.size() != 7 || text[0] != '#') return false;
  for (size_t c = 0; c < 3; ++c) {
    const char* first = text.data() + 1 + 2 * c;
    const auto [end, error] = std::from_chars(first, first + 2, colour[c], 16);
    if (error != std::errc() || end != first + 2) return false;
  }
  return true;
}

std::string RoleList() {
  std::string list;
  for (const Role& role : Roles) {
    list += (list.empty() ? "" : ", ") + std::to_string(role.index) + " " + role.name;
  }
  return list;
}

}  // namespace

const Rgb& RoleColour(const RoleColours& colours, uint8_t index) {
  // at throws std::out_of_range for an index no role has, since RolePosition then returns
  // Roles.size().
  return colours.at(RolePosition(index));
}

bool IsRole(uint8_t index) {
  return RolePosition(index) < Roles.size();
}

Result<RoleColours> ParseRoleColours(std::string_view text) {
  RoleColours colours = DefaultRoleColours;
  size_t lineNumber = 0;
  while (!text.empty()) {
    // A last line with no newline runs to the end of the text.
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trimmed(text.substr(0, end));
    // Skips the newline as well. It is clamped at the end of the text, so the loop then stops.
    text.remove_prefix(std::min(end + 1, text.size()));
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;

    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    const size_t space = line.find_first_of(" \t");
    unsigned index = 0;
    const std::string_view number = line.substr(0, space);
    const auto [numberEnd, numberError] =
        std::from_chars(number.data(), number.data() + number.size(), index);
    Rgb colour{};
    // A missing space, a number with trailing text such as "3x", or a bad colour all give this one
    // message.
    if (space == std::string_view::npos || numberError != std::errc() ||
        numberEnd != number.data() + number.size() ||
        !ParseHexColour(Trimmed(line.substr(space)), colour)) {
      return Error{where + "expected 'INDEX #RRGGBB', found '" + std::string(line) + "'"};
    }
    // The index is checked before the cast, so 256 is not read as 0.
    if (index > 255 || !IsRole(static_cast<uint8_t>(index))) {
      return Error{where + "colour " + std::to_string(index) +
                   " has no role on the screen; the roles are " + RoleList()};
    }
    // A later line for the same index overrides an earlier one.
    colours[RolePosition(static_cast<uint8_t>(index))] = colour;
  }
  return colours;
}

Result<RoleColours> ReadRoleColours(const std::filesystem::path& path) {
  const Result<std::vector<uint8_t>> file = ReadInput(path, ColoursInput);
  if (!file.ok()) return file.Failure();
  const std::string_view text(reinterpret_cast<const char*>(file->data()), file->size());
  Result<RoleColours> colours = ParseRoleColours(text);
  if (!colours.ok()) return colours.ErrorIn(path.string());
  return colours;
}

}  // namespace vrk::nfo
