#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace vrk {

// Why something on the native side failed, in words for the user.
struct Error {
  std::string message;
};

// The same failure said one level up: "CONTEXT: MESSAGE".
inline Error InContext(std::string_view context, const std::string& message) {
  return {std::string(context) + ": " + message};
}

// What a call that can fail hands back: its value, or the Error that stopped it. GCC 12 and
// clang 14 do not both offer std::expected; this is the part of it the project uses.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state(std::move(value)) {}
  Result(Error error) : state(std::move(error)) {}

  // The one test of success.
  bool ok() const { return state.index() == 0; }

  T& value() & { return std::get<0>(state); }
  const T& value() const& { return std::get<0>(state); }
  T&& value() && { return std::get<0>(std::move(state)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  // Only for a failure (checked in debug builds).
  const std::string& error() const {
    assert(!ok());
    return std::get<1>(state).message;
  }
  // The failure passed up as it is, or with what the caller was doing: "CONTEXT: MESSAGE".
  const Error& Failure() const {
    assert(!ok());
    return std::get<1>(state);
  }
  Error ErrorIn(std::string_view context) const { return InContext(context, error()); }

 private:
  std::variant<T, Error> state;
};

// The result of a call that makes nothing: success, or the Error that stopped it.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : failure(std::move(error)) {}

  bool ok() const { return !failure.has_value(); }
  const std::string& error() const {
    assert(!ok());
    return failure->message;
  }
  const Error& Failure() const {
    assert(!ok());
    return *failure;
  }
  Error ErrorIn(std::string_view context) const { return InContext(context, error()); }

 private:
  std::optional<Error> failure;
};

using Status = Result<void>;

}  // namespace vrk
