#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/exit_status.h"
#include "common/result.h"

namespace vrk::nfo {

// What an option takes after its name.
enum class Takes : uint8_t {
  value,         // --name VALUE or --name=VALUE (-o too)
  nothing,       // --name alone
  optionalPort,  // --name alone, --name=VALUE, or --name followed by a number
};

struct KnownOption {
  const char* name;
  Takes takes = Takes::value;
};

// A command's arguments: its positional ones and its options in the order given, an option
// without a value holding "".
struct Arguments {
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> options;

  std::optional<std::string> Option(const std::string& name) const;
  bool Has(const std::string& name) const { return Option(name).has_value(); }
};

// The arguments after a command's name, with the options it knows; any other is an error.
Result<Arguments> ParseArguments(const std::vector<std::string>& args,
                                 std::span<const KnownOption> known);

// "vrk-nfo: MESSAGE" and the pointer to --help on standard error; the usage status.
int Usage(const std::string& message);

// "vrk-nfo: MESSAGE" on standard error; the status given.
int Fail(const std::string& message, int status = exit_status::Failed);

}  // namespace vrk::nfo
