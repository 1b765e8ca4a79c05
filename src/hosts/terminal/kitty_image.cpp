#include "hosts/terminal/kitty_image.h"

#include <glib.h>

#include <string_view>

#include "common/screen_size.h"
#include "hosts/indexed_png.h"

namespace vrk::hosts {
namespace {

constexpr char ImageId[] = "i=1";
// The protocol takes at most 4096 bytes of payload in one escape sequence.
constexpr size_t ChunkSize = 4096;

std::string Png(std::span<const uint8_t> screen, const Palette& colours, ScreenRows rows) {
  const std::span<const uint8_t> rgb(reinterpret_cast<const uint8_t*>(colours.data()),
                                     sizeof(Palette));
  const size_t start = size_t{rows.first} * ScreenWidth;
  const size_t end = size_t{rows.end} * ScreenWidth;
  const Result<std::vector<uint8_t>> png =
      EncodeIndexedPng(ScreenWidth, rows.end - rows.first, screen.subspan(start, end - start),
                       rgb.first<ColourTableSize>());
  return png.ok() ? std::string(png->begin(), png->end()) : std::string();
}

// One command carrying `data`, in as many escape sequences as its size needs: the first with
// the command's keys, each following one only with whether more follows.
std::string Command(const std::string& keys, std::string_view data) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(data.data()), data.size());
  const std::string_view payload(encoded);
  std::string out;
  for (size_t at = 0; at < payload.size() || at == 0; at += ChunkSize) {
    const bool more = at + ChunkSize < payload.size();
    out += "\x1b_G";
    if (at == 0) out += keys + ",";
    out += more ? "m=1;" : "m=0;";
    out += payload.substr(at, ChunkSize);
    out += "\x1b\\";
  }
  g_free(encoded);
  return out;
}

}  // namespace

std::string KittyImage::Place(std::span<const uint8_t> screen, const Palette& colours,
                              uint32_t columns) {
  std::string keys = std::string("a=T,q=2,C=1,f=100,") + ImageId + ",p=1";
  if (columns != 0) keys += ",c=" + std::to_string(columns);
  return Delete() + Command(keys, Png(screen, colours, ScreenRows{}));
}

std::string KittyImage::Update(std::span<const uint8_t> screen, const Palette& colours,
                               ScreenRows rows) {
  // The first frame's rectangle from (0, first) replaced, not blended with what it covers.
  const std::string keys =
      std::string("a=f,q=2,r=1,X=1,f=100,") + ImageId + ",x=0,y=" + std::to_string(rows.first) +
      ",s=" + std::to_string(ScreenWidth) + ",v=" + std::to_string(rows.end - rows.first);
  return Command(keys, Png(screen, colours, rows));
}

std::string KittyImage::Delete() {
  return std::string("\x1b_Ga=d,d=I,q=2,") + ImageId + "\x1b\\";
}

}  // namespace vrk::hosts
