/*
 * Carries out the program's INT 21h calls against a host directory. Call picks the function by AH,
 * each handler reads its arguments from the registers and emulated memory, and Succeed or Fail
 * leave the result in AX with the carry flag clear or set. Open turns a DOS name into a host file
 * with FindDosName, takes the lowest free handle and opens the host file for reading; Read and
 * Close find that file again through HostFile. Bytes reach the program through a per-handle buffer
 * that ReadFile refills or bypasses, and function 4Ch leaves by throwing ProcessExit rather than
 * returning.
 */
#include "machine/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "common/pc_services.h"
#include "machine/fault.h"

namespace vrk::machine {
namespace {

// Error codes given back in AX with carry set.
enum DosError : uint16_t {
  InvalidFunction = 0x01,
  FileNotFound = 0x02,
  PathNotFound = 0x03,
  TooManyOpenFiles = 0x04,
  AccessDenied = 0x05,
  InvalidHandle = 0x06,
  InvalidAccessCode = 0x0C,
};

// NameAt looks this many bytes ahead for the terminating zero, so names reach 127 characters; a
// longer one reads as empty.
constexpr uint32_t MaxNameLength = 128;
// Print stops after this many bytes if no '$' comes first.
constexpr uint32_t MaxPrintLength = 0x10000;

// Real-mode segment and offset to a linear address: ds=0x0060 with dx=0x0000 gives 0x600, the
// transfer area.
uint32_t DsDx(const RegisterBlock& r) {
  return uint32_t{r.ds} * 16 + r.Dx();
}

void Succeed(RegisterBlock& r, uint16_t ax) {
  r.SetAx(ax);
  r.flags &= ~CarryFlag;
}

void Fail(RegisterBlock& r, DosError error) {
  r.SetAx(error);
  r.flags |= CarryFlag;
}

bool ReadOnly(const struct stat& status, const std::filesystem::path& path) {
  // Root may write anything, so look at the mode bits as DOS looks at the attribute.
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  // With some write bit set, whether this process may actually write the file decides.
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

// ASCII letters only, so every other byte must match exactly.
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Names of different lengths never match.
bool SameDosName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return Upper(x) == Upper(y); });
}

}  // namespace

// With the C library's calls rather than std::filesystem's, whose error reporting the web page
// would carry for nothing.
std::optional<std::string> FindDosName(const std::filesystem::path& directory,
                                       std::string_view dosName) {
  // Looked up first, so that a directory we may search but not list still gives it.
  struct stat status {};
  // The exact name, when present, wins without reading the directory.
  if (lstat((directory / dosName).c_str(), &status) == 0) return std::string(dosName);
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(opendir(directory.c_str()), closedir);
  if (!entries) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* const entry = readdir(entries.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Of several case-insensitive matches the lowest in byte order is kept, so the result does not
    // depend on the order readdir gives.
    if (SameDosName(name, dosName) && (!found || name < *found)) found = std::string(name);
  }
  return found;
}

Dos::Dos(Memory& memory, std::FILE* console, std::filesystem::path directory)
    : memory(memory), console(console), directory(std::move(directory)) {}

// Closes the host files the program left open.
Dos::~Dos() {
  for (const OpenFile& file : files) {
    if (file.fd >= 0) ::close(file.fd);
  }
}

void Dos::Call(RegisterBlock& r) {
  switch (r.Ah()) {
    case dos::PrintString:
      return Print(r);
    case dos::OpenFile:
      return Open(r);
    case dos::CloseFile:
      return Close(r);
    case dos::ReadFile:
      return Read(r);
    // EndProcess throws ProcessExit, so control never reaches default.
    case dos::EndProcess:
      EndProcess(r);
    // Any other AH fails with InvalidFunction.
    default:
      Fail(r, InvalidFunction);
  }
}

void Dos::Print(RegisterBlock& r) {
  const uint32_t start = DsDx(r);
  // Stops at '$', after MaxPrintLength bytes or at the end of memory, whichever comes first; the
  // '$' itself is not printed.
  for (uint32_t i = 0; i < MaxPrintLength && memory.Contains(start + i, 1); ++i) {
    const uint8_t c = memory.Bytes(start + i, 1)[0];
    if (c == '$') break;
    std::fputc(c, console);
  }
  std::fflush(console);
  // AL holds '$' after the call.
  r.SetAl('$');
}

std::string Dos::NameAt(uint32_t address) {
  std::string name;
  for (uint32_t i = 0; i < MaxNameLength && memory.Contains(address + i, 1); ++i) {
    const char c = static_cast<char>(memory.Bytes(address + i, 1)[0]);
    if (c == '\0') return name;
    name += c;
  }
  // No terminator within reach gives the empty name, which Open refuses.
  return {};
}

void Dos::Open(RegisterBlock& r) {
  // The access mode is in AL bits 0 to 2: 0 read, 1 write, 2 read-write.
  if ((r.Al() & 0x07) > 2) return Fail(r, InvalidAccessCode);
  const std::string name = NameAt(DsDx(r));
  // Only names in the current directory: DOS would read any separator as a path.
  if (name.empty() || name.find_first_of("/\\:") != std::string::npos) {
    return Fail(r, PathNotFound);
  }
  // The lowest free handle from 5 up, so at most 15 files are open at once.
  uint16_t handle = FirstFileHandle;
  while (handle < HandleCount && files[handle].fd >= 0) ++handle;
  if (handle == HandleCount) return Fail(r, TooManyOpenFiles);

  const std::optional<std::string> hostName = FindDosName(directory, name);
  if (!hostName) return Fail(r, FileNotFound);
  const std::filesystem::path path = directory / *hostName;
  // The host file is opened for reading whatever mode the program asked for.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Fail(r, errno == ENOENT ? FileNotFound : AccessDenied);
  struct stat status {};
  const bool writeWanted = (r.Al() & 0x07) != 0;
  // Checked on the opened descriptor: directories and devices are refused, and so is a write or
  // read-write open of a file without write permission.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      (writeWanted && ReadOnly(status, path))) {
    ::close(fd);
    return Fail(r, AccessDenied);
  }
  // next == end == 0 marks the buffer empty, so the first read fills it.
  files[handle] = {fd, std::vector<uint8_t>(ReadBufferSize), 0, 0};
  Succeed(r, handle);
}

Dos::OpenFile* Dos::HostFile(uint16_t handle) {
  // Handles 0 to 4, out-of-range handles and closed ones all give null, which callers turn into
  // InvalidHandle.
  if (handle < FirstFileHandle || handle >= HandleCount || files[handle].fd < 0) return nullptr;
  return &files[handle];
}

void Dos::Close(RegisterBlock& r) {
  OpenFile* const file = HostFile(r.Bx());
  if (file == nullptr) return Fail(r, InvalidHandle);
  ::close(file->fd);
  *file = {};
  // AX is left as it came in.
  Succeed(r, r.Ax());
}

void Dos::Read(RegisterBlock& r) {
  OpenFile* const file = HostFile(r.Bx());
  if (file == nullptr) return Fail(r, InvalidHandle);
  const uint32_t address = DsDx(r);
  // Checked first, so a destination outside memory fails with AccessDenied instead of Bytes
  // throwing MachineFault.
  if (!memory.Contains(address, r.Cx())) return Fail(r, AccessDenied);
  size_t total = 0;
  if (!ReadFile(*file, memory.Bytes(address, r.Cx()), total)) return Fail(r, AccessDenied);
  // total is at most CX, so it fits in 16 bits; less than CX means the file ended.
  Succeed(r, static_cast<uint16_t>(total));
}

bool Dos::ReadFile(OpenFile& file, std::span<uint8_t> destination, size_t& total) {
  while (total < destination.size()) {
    const size_t wanted = destination.size() - total;
    if (file.next == file.end) {
      // A read of a whole buffer or more goes straight to its destination.
      const bool direct = wanted >= file.buffer.size();
      uint8_t* const into = direct ? destination.data() + total : file.buffer.data();
      const ssize_t got = ::read(file.fd, into, direct ? wanted : file.buffer.size());
      // End of file: the bytes gathered so far stand.
      if (got == 0) return true;
      if (got < 0) {
        // Interrupted before any byte arrived, so the read is tried again.
        if (errno == EINTR) continue;
        return false;
      }
      if (direct) {
        total += static_cast<size_t>(got);
        continue;
      }
      file.next = 0;
      file.end = static_cast<size_t>(got);
    }
    const size_t taken = std::min(wanted, file.end - file.next);
    std::memcpy(destination.data() + total, file.buffer.data() + file.next, taken);
    file.next += taken;
    total += taken;
  }
  return true;
}

// ProcessExit carries AL, the return code, out of the interrupt.
void Dos::EndProcess(RegisterBlock& r) {
  throw ProcessExit{r.Al()};
}

}  // namespace vrk::machine
