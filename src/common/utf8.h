#pragma once

#include <cstdint>

namespace vrk {

// Appends `c`, a character of the Basic Multilingual Plane, to `out` in UTF-8. Bytes is any
// container of char or uint8_t with push_back.
template <typename Bytes>
void AppendUtf8(Bytes& out, char32_t c) {
  using Byte = typename Bytes::value_type;
  if (c < 0x80) {
    out.push_back(static_cast<Byte>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<Byte>(0xC0 | (c >> 6)));
    out.push_back(static_cast<Byte>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<Byte>(0xE0 | (c >> 12)));
    out.push_back(static_cast<Byte>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<Byte>(0x80 | (c & 0x3F)));
  }
}

}  // namespace vrk
