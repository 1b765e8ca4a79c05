#include "hosts/file_replacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "hosts/file_descriptor.h"

namespace vrk::hosts {
namespace {

// ".NAME.1f2e3d4c5b6a7980": hidden beside the target, and unguessable to anyone planting a file.
TemporaryName RandomNames(const std::filesystem::path& target) {
  return [prefix = "." + target.filename().string() + "."] {
    std::random_device random;
    const uint64_t value = (uint64_t{random()} << 32) | random();
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(value));
    return prefix + hex;
  };
}

Error Failure(const std::string& what, int error) {
  return {what + ": " + std::strerror(error)};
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
void SyncDirectory(const std::filesystem::path& directory) {
  const FileDescriptor fd(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) fsync(fd.get());
}

}  // namespace

Status ReplaceFile(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
  return ReplaceFile(target, bytes, RandomNames(target));
}

Status ReplaceFile(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                   const TemporaryName& temporaryName) {
  const std::filesystem::path directory =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  // O_EXCL creates a new file or fails, and with it a symlink at the name is never followed.
  constexpr int Flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  std::filesystem::path temporary;
  int fd = -1;
  for (uint32_t attempt = 0; attempt < TemporaryNameAttempts && fd < 0; ++attempt) {
    temporary = directory / temporaryName();
    fd = open(temporary.c_str(), Flags, 0666);  // the kernel takes the umask off
    if (fd < 0 && errno != EEXIST) return Failure("cannot create a file beside it", errno);
  }
  if (fd < 0) return Failure("every temporary name beside it is taken", EEXIST);

  FileDescriptor file(fd);
  const auto abandon = [&](const char* what) {
    const int error = errno;
    unlink(temporary.c_str());
    return Failure(what, error);
  };
  if (!WriteAll(file.get(), bytes)) return abandon("cannot write its bytes");
  if (fsync(file.get()) != 0) return abandon("cannot sync its bytes to the disk");
  if (close(file.release()) != 0) return abandon("cannot close it");
  if (rename(temporary.c_str(), target.c_str()) != 0) return abandon("cannot put it in place");
  SyncDirectory(directory);
  return {};
}

}  // namespace vrk::hosts
