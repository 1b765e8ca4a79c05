/*
 * Splits a command's arguments into positional ones and options checked against a list of known
 * options. Usage and Fail print errors to standard error and return the exit status for the
 * caller.
 */
#include "command_line.h"

#include <algorithm>
#include <cstdio>

namespace vrk::nfo {
namespace {

bool IsNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool IsOption(const std::string& arg) {
  // A lone "-" counts as positional.
  return arg.size() > 1 && arg[0] == '-';
}

}  // namespace

std::optional<std::string> Arguments::Option(const std::string& name) const {
  for (const auto& [key, value] : options) {
    // When an option is repeated, the first occurrence wins.
    if (key == name) return value;
  }
  return std::nullopt;
}

Result<Arguments> ParseArguments(const std::vector<std::string>& args,
                                 std::span<const KnownOption> known) {
  Arguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    if (!IsOption(args[i])) {
      parsed.positional.push_back(args[i]);
      continue;
    }
    const size_t equals = args[i].find('=');
    // The name is everything before the first '='. So --dither=0.5 gives --dither and 0.5, and
    // --dither= gives an empty value.
    const std::string name = args[i].substr(0, equals);
    const auto option = std::find_if(known.begin(), known.end(),
                                     [&](const KnownOption& each) { return name == each.name; });
    if (option == known.end()) return Error{"unknown option " + name};
    std::string value;
    if (equals != std::string::npos) {
      if (option->takes == Takes::nothing) return Error{"option " + name + " takes no value"};
      value = args[i].substr(equals + 1);
    } else if (option->takes == Takes::value) {
      if (i + 1 == args.size()) return Error{"option " + name + " needs a value"};
      // The next argument is taken as the value even if it begins with '-'.
      value = args[++i];
    } else if (option->takes == Takes::optionalPort && i + 1 < args.size() &&
               IsNumber(args[i + 1])) {
      // Only an all-digit next argument is taken, so --name 8080 sets 8080, while in --name file
      // the file stays positional.
      value = args[++i];
    }
    parsed.options.emplace_back(name, value);
  }
  return parsed;
}

int Usage(const std::string& message) {
  std::fprintf(stderr, "vrk-nfo: %s\nTry 'vrk-nfo --help'.\n", message.c_str());
  return exit_status::Usage;
}

int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "vrk-nfo: %s\n", message.c_str());
  return status;
}

}  // namespace vrk::nfo
