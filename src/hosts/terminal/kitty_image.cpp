#include "hosts/terminal/kitty_image.h"

#include <glib.h>

#include <string_view>

#include "common/screen_size.h"
#include "hosts/files/indexed_png.h"

namespace vrk::hosts {
namespace {

constexpr char WholeId[] = "i=1";
constexpr char PatchId[] = "i=2";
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
  std::string keys = std::string("a=T,q=2,C=1,f=100,") + WholeId + ",p=1";
  if (columns != 0) keys += ",c=" + std::to_string(columns);
  return Delete() + Command(keys, Png(screen, colours, ScreenRows{}));
}

std::string KittyImage::Patch(std::span<const uint8_t> screen, const Palette& colours,
                              ScreenRows rows, uint32_t offset) {
  // Sent anew under its id, the patch replaces the one before, its placement too.
  const std::string keys =
      std::string("a=T,q=2,C=1,f=100,z=1,") + PatchId + ",p=1,Y=" + std::to_string(offset);
  return Command(keys, Png(screen, colours, rows));
}

std::string KittyImage::Delete() {
  return std::string("\x1b_Ga=d,d=I,q=2,") + WholeId + "\x1b\\\x1b_Ga=d,d=I,q=2," + PatchId +
         "\x1b\\";
}

}  // namespace vrk::hosts
