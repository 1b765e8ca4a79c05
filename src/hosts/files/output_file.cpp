#include "hosts/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vrk::hosts {
namespace {

namespace fs = std::filesystem;

// The temporary's name beside the file: short, so that any name that fits its directory works.
constexpr char TemporaryPattern[] = ".vrk-XXXXXX";

Error Failure(const std::string& what, int error) {
  return {what + ": " + std::strerror(error)};
}

bool WrittenInPlace(mode_t mode) {
  return S_ISFIFO(mode) || S_ISCHR(mode);
}

// The descriptor of ours, standard output or standard error, that is open on the same file as
// `status` describes; -1 for none. Such a file is written through the descriptor we have, as
// /dev/stdout on a pipe of another user's must be.
int StandardDescriptorOf(const struct stat& status) {
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat opened {};
    if (fstat(fd, &opened) == 0 && opened.st_dev == status.st_dev &&
        opened.st_ino == status.st_ino) {
      return fd;
    }
  }
  return -1;
}

bool UnderDev(const fs::path& absolute) {
  auto part = absolute.begin();
  return part != absolute.end() && ++part != absolute.end() && *part == "dev";
}

// The absolute path of what `path` names, with every link followed; `what` names the step.
Result<fs::path> RealPath(const fs::path& path, const std::string& what) {
  const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                         &std::free);
  if (!real) return Failure(what, errno);
  return fs::path(real.get());
}

// Where a file that is not there yet goes: its directory's real path, and its own name.
Result<fs::path> NewFilePath(const fs::path& path) {
  if (!path.has_filename()) return Error{"it names a directory"};
  const Result<fs::path> directory =
      RealPath(path.has_parent_path() ? path.parent_path() : ".", "cannot find its directory");
  if (!directory.ok()) return directory.Failure();
  return *directory / path.filename();
}

mode_t NewFileMode() {
  const mode_t umaskBits = umask(0);
  umask(umaskBits);
  return 0666 & ~umaskBits;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {
      errno = ENOSPC;  // no progress and no reason given: as good as full
      return false;
    }
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return true;
}

// Syncs the directory so that the rename itself survives a crash; a file system that cannot
// sync a directory has nothing to lose by it.
void SyncDirectory(const fs::path& directory) {
  const FileDescriptor fd(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) fsync(fd.get());
}

}  // namespace

OutputFile::OutputFile(FileDescriptor file, fs::path temporary, fs::path target)
    : file(std::move(file)), temporary(std::move(temporary)), target(std::move(target)) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : file(std::move(other.file)),
      temporary(std::exchange(other.temporary, {})),
      target(std::move(other.target)) {}

OutputFile::~OutputFile() {
  if (!temporary.empty()) unlink(temporary.c_str());
}

Result<OutputFile> OutputFile::Open(const std::string& path) {
  if (path == StandardOutputPath) return Borrowed(STDOUT_FILENO);
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    if (errno != ENOENT) return Failure("cannot look at it", errno);
    struct stat link {};
    if (lstat(path.c_str(), &link) == 0) return Error{"it is a link to nothing"};
    const Result<fs::path> created = NewFilePath(path);
    if (!created.ok()) return created.Failure();
    return Replacement(*created, NewFileMode());
  }
  if (WrittenInPlace(status.st_mode)) {
    const int standard = StandardDescriptorOf(status);
    return standard >= 0 ? Borrowed(standard) : InPlace(path);
  }
  if (S_ISDIR(status.st_mode)) return Error{"it is a directory"};
  if (!S_ISREG(status.st_mode)) {
    return Error{"it is not a regular file, a FIFO or a character device"};
  }
  const Result<fs::path> replaced = RealPath(path, "cannot follow its links");
  if (!replaced.ok()) return replaced.Failure();
  return Replacement(*replaced, status.st_mode & 0777);
}

Result<OutputFile> OutputFile::Borrowed(int standard) {
  std::fflush(stdout);  // what was printed before comes first
  FileDescriptor fd(fcntl(standard, F_DUPFD_CLOEXEC, 0));
  if (!fd.valid()) return Failure("cannot use its descriptor", errno);
  return OutputFile(std::move(fd), {}, {});
}

Result<OutputFile> OutputFile::InPlace(const std::string& path) {
  FileDescriptor fd(open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return Failure("cannot open it", errno);
  struct stat opened {};
  if (fstat(fd.get(), &opened) != 0) return Failure("cannot look at what was opened", errno);
  if (!WrittenInPlace(opened.st_mode)) return Error{"it changed while it was opened"};
  return OutputFile(std::move(fd), {}, {});
}

Result<OutputFile> OutputFile::Replacement(const fs::path& target, uint32_t mode) {
  if (UnderDev(target)) {
    return Error{"it lies under /dev, where only FIFOs and character devices are written"};
  }
  std::string temporary = (target.parent_path() / TemporaryPattern).string();
  FileDescriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd.valid()) return Failure("cannot create a file beside it", errno);
  OutputFile file(std::move(fd), temporary, target);  // from here on, it removes the temporary
  if (fchmod(file.file.get(), mode) != 0) return Failure("cannot set its permissions", errno);
  return file;
}

Status OutputFile::Write(std::span<const uint8_t> bytes) {
  if (!WriteAll(file.get(), bytes)) return Failure("cannot write its bytes", errno);
  return {};
}

Status OutputFile::Commit() {
  if (!temporary.empty() && fsync(file.get()) != 0) {
    return Failure("cannot sync its bytes to the disk", errno);
  }
  if (close(file.release()) != 0) return Failure("cannot close it", errno);
  if (temporary.empty()) return {};
  if (rename(temporary.c_str(), target.c_str()) != 0)
    return Failure("cannot put it in place", errno);
  temporary.clear();
  SyncDirectory(target.parent_path());
  return {};
}

bool IsStandardOutput(const std::string& path) {
  struct stat status {};
  return path == StandardOutputPath ||
         (stat(path.c_str(), &status) == 0 && StandardDescriptorOf(status) == STDOUT_FILENO);
}

std::string OutputName(const std::string& path) {
  return path == StandardOutputPath ? "to standard output" : "'" + path + "'";
}

Status WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes) {
  Result<OutputFile> file = OutputFile::Open(path);
  if (!file.ok()) return file.Failure();
  if (Status written = file->Write(bytes); !written.ok()) return written;
  return file->Commit();
}

}  // namespace vrk::hosts
