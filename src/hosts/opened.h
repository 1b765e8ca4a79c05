#pragma once

#include <memory>
#include <string>

namespace vrk::hosts {

// What opening something that may not be there hands back: the object, or null and the reason,
// a message as everywhere on the native side.
template <typename T>
struct Opened {
  std::unique_ptr<T> object{};
  std::string error{};  // empty on success
};

}  // namespace vrk::hosts
