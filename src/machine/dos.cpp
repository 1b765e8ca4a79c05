#include "machine/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "machine/fault.h"

namespace machine {
namespace {

enum DosError : uint16_t {
  InvalidFunction = 0x01,
  FileNotFound = 0x02,
  PathNotFound = 0x03,
  TooManyOpenFiles = 0x04,
  AccessDenied = 0x05,
  InvalidHandle = 0x06,
  InvalidAccessCode = 0x0C,
};

constexpr uint32_t MaxNameLength = 128;
constexpr uint32_t MaxPrintLength = 0x10000;

uint32_t DsDx(const vrk::RegisterBlock& r) {
  return uint32_t{r.ds} * 16 + r.Dx();
}

void Succeed(vrk::RegisterBlock& r, uint16_t ax) {
  r.SetAx(ax);
  r.flags &= ~vrk::CarryFlag;
}

void Fail(vrk::RegisterBlock& r, DosError error) {
  r.SetAx(error);
  r.flags |= vrk::CarryFlag;
}

bool ReadOnly(const struct stat& status, const std::filesystem::path& path) {
  // Root may write anything, so look at the mode bits as DOS looks at the attribute.
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameDosName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return Upper(x) == Upper(y); });
}

}  // namespace

std::optional<std::string> FindDosName(const std::filesystem::path& directory,
                                       std::string_view dosName) {
  std::error_code error;
  // Looked up first, so that a directory we may search but not list still gives it.
  if (std::filesystem::exists(std::filesystem::symlink_status(directory / dosName, error))) {
    return std::string(dosName);
  }
  std::optional<std::string> found;
  std::filesystem::directory_iterator entries(directory, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::string name = entries->path().filename().string();
    if (SameDosName(name, dosName) && (!found || name < *found)) found = name;
  }
  return found;
}

Dos::Dos(Memory& memory, std::FILE* console, std::filesystem::path directory)
    : memory(memory), console(console), directory(std::move(directory)) {
  files.fill(-1);
}

Dos::~Dos() {
  for (const int fd : files) {
    if (fd >= 0) ::close(fd);
  }
}

void Dos::Call(vrk::RegisterBlock& r) {
  switch (r.Ah()) {
    case 0x09:
      return Print(r);
    case 0x3D:
      return Open(r);
    case 0x3E:
      return Close(r);
    case 0x3F:
      return Read(r);
    case 0x4C:
      EndProcess(r);
    default:
      Fail(r, InvalidFunction);
  }
}

void Dos::Print(vrk::RegisterBlock& r) {
  const uint32_t start = DsDx(r);
  for (uint32_t i = 0; i < MaxPrintLength && memory.Contains(start + i, 1); ++i) {
    const uint8_t c = memory.Bytes(start + i, 1)[0];
    if (c == '$') break;
    std::fputc(c, console);
  }
  std::fflush(console);
  r.SetAl('$');
}

std::string Dos::NameAt(uint32_t address) {
  std::string name;
  for (uint32_t i = 0; i < MaxNameLength && memory.Contains(address + i, 1); ++i) {
    const char c = static_cast<char>(memory.Bytes(address + i, 1)[0]);
    if (c == '\0') return name;
    name += c;
  }
  return {};
}

void Dos::Open(vrk::RegisterBlock& r) {
  if ((r.Al() & 0x07) > 2) return Fail(r, InvalidAccessCode);
  const std::string name = NameAt(DsDx(r));
  // Only names in the current directory: DOS would read any separator as a path.
  if (name.empty() || name.find_first_of("/\\:") != std::string::npos) {
    return Fail(r, PathNotFound);
  }
  uint16_t handle = FirstFileHandle;
  while (handle < HandleCount && files[handle] >= 0) ++handle;
  if (handle == HandleCount) return Fail(r, TooManyOpenFiles);

  const std::optional<std::string> hostName = FindDosName(directory, name);
  if (!hostName) return Fail(r, FileNotFound);
  const std::filesystem::path path = directory / *hostName;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Fail(r, errno == ENOENT ? FileNotFound : AccessDenied);
  struct stat status {};
  const bool writeWanted = (r.Al() & 0x07) != 0;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      (writeWanted && ReadOnly(status, path))) {
    ::close(fd);
    return Fail(r, AccessDenied);
  }
  files[handle] = fd;
  Succeed(r, handle);
}

int* Dos::HostFile(uint16_t handle) {
  if (handle < FirstFileHandle || handle >= HandleCount || files[handle] < 0) return nullptr;
  return &files[handle];
}

void Dos::Close(vrk::RegisterBlock& r) {
  int* const fd = HostFile(r.Bx());
  if (fd == nullptr) return Fail(r, InvalidHandle);
  ::close(*fd);
  *fd = -1;
  Succeed(r, r.Ax());
}

void Dos::Read(vrk::RegisterBlock& r) {
  int* const fd = HostFile(r.Bx());
  if (fd == nullptr) return Fail(r, InvalidHandle);
  const uint32_t address = DsDx(r);
  if (!memory.Contains(address, r.Cx())) return Fail(r, AccessDenied);
  const std::span<uint8_t> destination = memory.Bytes(address, r.Cx());
  size_t total = 0;
  while (total < destination.size()) {
    const ssize_t got = ::read(*fd, destination.data() + total, destination.size() - total);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return Fail(r, AccessDenied);
    }
    total += static_cast<size_t>(got);
  }
  Succeed(r, static_cast<uint16_t>(total));
}

void Dos::EndProcess(vrk::RegisterBlock& r) {
  throw ProcessExit{r.Al()};
}

}  // namespace machine
