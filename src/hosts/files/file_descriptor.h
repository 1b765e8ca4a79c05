#pragma once

#include <unistd.h>

#include <utility>

namespace vrk::hosts {

// An open file descriptor, closed when this ends; -1 holds none.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  FileDescriptor& operator=(FileDescriptor&&) = delete;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd >= 0) close(fd);
  }

  int get() const { return fd; }
  bool valid() const { return fd >= 0; }
  // Hands the descriptor over, to be closed by the caller.
  int release() { return std::exchange(fd, -1); }

 private:
  int fd;
};

}  // namespace vrk::hosts
