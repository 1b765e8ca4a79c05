#pragma once

#include <memory>
#include <string>

namespace hosts {

// What opening something that may not be there hands back: the object, or null and the reason.
// Like every fallible call on the native side, the reason is a message, empty on success.
template <typename T>
struct Opened {
  std::unique_ptr<T> object{};
  std::string error{};  // empty on success
};

}  // namespace hosts
