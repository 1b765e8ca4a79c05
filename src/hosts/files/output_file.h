#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "common/result.h"
#include "hosts/files/file_descriptor.h"

namespace vrk::hosts {

// The name that stands for standard output wherever a file is named.
inline constexpr char StandardOutputPath[] = "-";

// The one way out for every file the programs write. What stands at the path decides how, looked
// at through any links:
// - "-" is standard output, and a FIFO or a character device (/dev/null, /dev/stdout on a pipe or
//   a terminal) is written in place: opened as it is, never created, truncated or replaced, and
//   through our own descriptor when it is our standard output or error (a pipe that another
//   user made cannot be opened anew);
// - a regular file, or nothing, is replaced whole: the bytes go to a temporary beside the file
//   (beside the file a link names: the link stays a link), which takes the old file's permission
//   bits (a new file 0666 less the umask) and is synced and renamed over it on Commit. Until then,
//   and after any failure, the old file is as it was, and no temporary outlives the object;
// - anything else is refused: a directory, a socket, a block device, a link to nothing, and
//   whatever lies under /dev and is not a FIFO or a character device.
// Every byte written is checked. An error says which step failed and why, for the caller to name
// the file.
class OutputFile {
 public:
  static Result<OutputFile> Open(const std::string& path);

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Removes the temporary of a replacement that was not committed.
  ~OutputFile();

  Status Write(std::span<const uint8_t> bytes);
  // Puts what was written in place; a replacement's bytes are on the disk before it is.
  Status Commit();

 private:
  // In place: no paths; a replacement: its temporary and the file it replaces.
  OutputFile(FileDescriptor file, std::filesystem::path temporary, std::filesystem::path target);
  static Result<OutputFile> InPlace(const std::string& path);
  // A copy of `standard`, STDOUT_FILENO or STDERR_FILENO, written in place.
  static Result<OutputFile> Borrowed(int standard);
  // Replaces `target`, a file's absolute path with no links in it, giving the new one `mode`.
  static Result<OutputFile> Replacement(const std::filesystem::path& target, uint32_t mode);

  FileDescriptor file;
  std::filesystem::path temporary;
  std::filesystem::path target;
};

// Whether the output at `path` is standard output: "-", or a name of the same file.
bool IsStandardOutput(const std::string& path);

// How a message names the output at `path`: "'FILE'", or "to standard output" for "-".
std::string OutputName(const std::string& path);

// `bytes` as the whole output at `path`, as OutputFile writes it.
Status WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace vrk::hosts
