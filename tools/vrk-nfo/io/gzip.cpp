#include "io/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace vrk::nfo {
namespace {

constexpr size_t Piece = size_t{1} << 16;

// A zlib stream that inflates gzip data, ended when this ends.
class Inflater {
 public:
  Inflater() { started = inflateInit2(&stream, 16 + MAX_WBITS) == Z_OK; }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  ~Inflater() {
    if (started) inflateEnd(&stream);
  }
  z_stream stream{};
  bool started = false;
};

}  // namespace

bool IsGzip(std::span<const uint8_t> bytes) {
  return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

Result<std::vector<uint8_t>> Gunzip(std::span<const uint8_t> bytes, const Input& input) {
  Inflater inflater;
  if (!inflater.started) return Error{"cannot start zlib"};
  z_stream& stream = inflater.stream;
  stream.next_in = const_cast<Bytef*>(bytes.data());
  std::vector<uint8_t> out;
  // One byte past the cap tells data that passes it from data that ends at it.
  const uint64_t most = input.maxBytes + 1;
  size_t left = bytes.size();
  for (;;) {
    const uInt taken = static_cast<uInt>(std::min<size_t>(left, std::numeric_limits<uInt>::max()));
    stream.avail_in = taken;
    const size_t size = out.size();
    const size_t piece = static_cast<size_t>(std::min<uint64_t>(Piece, most - size));
    out.resize(size + piece);
    stream.next_out = out.data() + size;
    stream.avail_out = static_cast<uInt>(piece);
    const int result = inflate(&stream, Z_NO_FLUSH);
    left -= taken - stream.avail_in;
    out.resize(size + piece - stream.avail_out);
    if (out.size() > input.maxBytes) {
      return Error{"it unpacks to more than the " + CapText(input.maxBytes) + " " + input.what +
                   " may be"};
    }
    if (result == Z_STREAM_END) {
      // Another member may follow, as `cat a.gz b.gz` makes; anything else after one is left
      // alone, as gzip itself leaves it.
      if (!IsGzip(std::span(stream.next_in, left))) return out;
      if (inflateReset(&stream) != Z_OK) return Error{"cannot start zlib"};
    } else if (result != Z_OK && result != Z_BUF_ERROR) {
      return Error{"its gzip data is damaged"};
    } else if (result == Z_BUF_ERROR || (left == 0 && stream.avail_out != 0)) {
      return Error{"its gzip data is cut short"};
    }
  }
}

}  // namespace vrk::nfo
