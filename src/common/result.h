#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vrk {

// Why something on the native side failed, in words for the user.
struct Error {
  std::string message;
};

// What a call that can fail hands back: its value, or the Error that stopped it. GCC 12 and
// clang 14 do not both offer std::expected; this is the part of it the project uses.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state(std::move(value)) {}
  Result(Error error) : state(std::move(error)) {}

  bool ok() const { return state.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state); }
  const T& value() const& { return std::get<0>(state); }
  T&& value() && { return std::get<0>(std::move(state)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const std::string& error() const { return std::get<1>(state).message; }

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
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return failure->message; }

 private:
  std::optional<Error> failure;
};

using Status = Result<void>;

}  // namespace vrk
