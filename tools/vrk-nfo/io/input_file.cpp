/*
 * Reads a whole file or standard input into memory, under a byte cap set by what kind of input it
 * is. Open gives a close-on-exec descriptor and lets standard input through only once per run.
 * ReadInput then accepts only regular files, pipes and character devices. It refuses a regular
 * file by its stat size and reads the rest in pieces of up to 1 MiB until end of file, giving up
 * as soon as the cap is passed.
 */
#include "io/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "hosts/files/file_descriptor.h"

namespace vrk::nfo {
namespace {

constexpr uint64_t Piece = uint64_t{1} << 20;

// Set by the first Open of "-" and never cleared, so a second "-" fails.
bool standardInputRead = false;

// The reason of the call that failed last, read before anything else can change errno.
std::string Reason() {
  return std::strerror(errno);
}

std::string Quoted(const std::filesystem::path& path) {
  return path == "-" ? "standard input" : "'" + path.string() + "'";
}

// What a file that is neither read as a file nor as a stream is.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "neither a file nor a stream";
}

Result<hosts::FileDescriptor> Open(const std::filesystem::path& path) {
  if (path != "-") {
    hosts::FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
      const std::string reason = Reason();
      return Error{"cannot read " + Quoted(path) + ": " + reason};
    }
    return file;
  }
  if (std::exchange(standardInputRead, true)) {
    return Error{"standard input is read once: '-' can stand for one input only"};
  }
  // Reads from a duplicate of standard input with close-on-exec set, not from descriptor 0 itself.
  hosts::FileDescriptor file(fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0));
  if (!file.valid()) return Error{"cannot read standard input: " + Reason()};
  return file;
}

}  // namespace

std::string CapText(uint64_t bytes) {
  // 16 << 20 gives "16 MiB", 65536 gives "64 KiB" and 1000 gives "1000 bytes".
  if (bytes % (uint64_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes % (uint64_t{1} << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

Result<std::vector<uint8_t>> ReadInput(const std::filesystem::path& path, const Input& input) {
  Result<hosts::FileDescriptor> file = Open(path);
  if (!file.ok()) return file.Failure();
  const Error cannotRead{"cannot read " + Quoted(path)};
  const Error tooLarge{Quoted(path) + " is larger than the " + CapText(input.maxBytes) + " " +
                       input.what + " may be"};
  struct stat status {};
  if (fstat(file->get(), &status) != 0) return cannotRead;
  const bool regular = S_ISREG(status.st_mode);
  if (!regular && !S_ISFIFO(status.st_mode) && !S_ISCHR(status.st_mode)) {
    return Error{Quoted(path) + " is " + KindOf(status.st_mode) + ", not " + input.what};
  }
  // This refuses an oversized regular file before any read; a file that grows while being read is
  // still caught by the loop.
  if (regular && static_cast<uint64_t>(status.st_size) > input.maxBytes) return tooLarge;
  // One byte past the cap tells a stream that passes it from one that ends at it.
  const uint64_t most = input.maxBytes + 1;
  std::vector<uint8_t> bytes;
  for (;;) {
    const size_t size = bytes.size();
    if (size > input.maxBytes) return tooLarge;
    // With a 1 MiB cap, `most` is 1048577. A full first piece of 1048576 bytes leaves room for 1
    // more byte. If that byte arrives, size passes the cap on the next turn and the read is
    // refused.
    const size_t piece = static_cast<size_t>(std::min(Piece, most - size));
    bytes.resize(size + piece);
    const ssize_t got = read(file->get(), bytes.data() + size, piece);
    // An interrupted read drops the room it was given and tries again.
    if (got < 0 && errno == EINTR) {
      bytes.resize(size);
      continue;
    }
    if (got < 0) {
      const std::string reason = Reason();
      return Error{cannotRead.message + ": " + reason};
    }
    bytes.resize(size + static_cast<size_t>(got));
    // A read of 0 bytes is end of file, and by now the vector holds exactly the bytes that were
    // read.
    if (got == 0) return bytes;
  }
}

}  // namespace vrk::nfo
