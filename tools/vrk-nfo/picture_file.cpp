/*
 * Reads a picture file whole into memory and refuses one larger than MaxPictureFileBytes, up front
 * from fstat for a regular file and otherwise as the bytes arrive.
 */
#include "picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "hosts/file_descriptor.h"

namespace vrk::nfo {
namespace {

// Before each read the buffer grows by this much, 1 MiB.
constexpr size_t Piece = size_t{1} << 20;

}  // namespace

Result<std::vector<uint8_t>> ReadPictureFile(const std::filesystem::path& path) {
  const Error cannotRead{"cannot read '" + path.string() + "'"};
  const Error tooLarge{"'" + path.string() + "' is larger than the " +
                       std::to_string(MaxPictureFileBytes >> 20) + " MiB a picture may be"};
  const hosts::FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status {};
  if (!file.valid() || fstat(file.get(), &status) != 0) return cannotRead;
  // A size is known beforehand only for a regular file; a pipe or device goes on to the counting
  // loop.
  if (S_ISREG(status.st_mode) && static_cast<uint64_t>(status.st_size) > MaxPictureFileBytes) {
    return tooLarge;
  }
  std::vector<uint8_t> bytes;
  for (;;) {
    const size_t size = bytes.size();
    // The check runs before the next read, so a file of exactly the limit still gets its final
    // read, which returns 0, and is kept.
    if (size > MaxPictureFileBytes) return tooLarge;
    bytes.resize(size + Piece);
    const ssize_t got = read(file.get(), bytes.data() + size, Piece);
    // An interrupted read drops the unused piece and tries again.
    if (got < 0 && errno == EINTR) {
      bytes.resize(size);
      continue;
    }
    if (got < 0) return cannotRead;
    bytes.resize(size + static_cast<size_t>(got));
    if (got == 0) return bytes;
  }
}

}  // namespace vrk::nfo
