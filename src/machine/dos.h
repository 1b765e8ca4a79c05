#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/register_block.h"
#include "machine/memory.h"

namespace vrk::machine {

// The name of the file in host `directory` that DOS opens as `dosName`: DOS names are
// case-insensitive, so "VRK.NFO" is also `vrk.nfo` or `Vrk.Nfo`. Of several names that differ
// only by case, the exact one wins, then the first in byte order. Empty when none matches.
std::optional<std::string> FindDosName(const std::filesystem::path& directory,
                                       std::string_view dosName);

// INT 21h over the host's files in `directory`, the current directory of DOS: print (09h), open
// (3Dh), close (3Eh), read (3Fh) and end of process (4Ch). The host file is only ever opened for
// reading: the program never writes, and a file without write permission is refused for
// read-write opens the way DOS refuses a read-only file. Reads go through a buffer per open file,
// as DOS read whole sectors into its own buffers and handed out the bytes asked for.
class Dos {
 public:
  Dos(Memory& memory, std::FILE* console, std::filesystem::path directory);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  void Call(RegisterBlock& registers);

 private:
  static constexpr uint16_t FirstFileHandle = 5;  // 0 to 4 are the standard devices
  static constexpr uint16_t HandleCount = 20;
  static constexpr size_t ReadBufferSize = 16 * 1024;

  struct OpenFile {
    int fd = -1;
    std::vector<uint8_t> buffer;
    size_t next = 0;  // the bytes at [next, end) of the buffer are the file's next ones
    size_t end = 0;
  };

  void Print(RegisterBlock& registers);
  void Open(RegisterBlock& registers);
  void Close(RegisterBlock& registers);
  void Read(RegisterBlock& registers);
  [[noreturn]] void EndProcess(RegisterBlock& registers);

  std::string NameAt(uint32_t address);
  OpenFile* HostFile(uint16_t handle);
  // Reads into destination until it is full or the file ends; false when the host's read fails.
  static bool ReadFile(OpenFile& file, std::span<uint8_t> destination, size_t& total);

  Memory& memory;
  std::FILE* console;
  std::filesystem::path directory;
  std::array<OpenFile, HandleCount> files;
};

}  // namespace vrk::machine
