#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "machine/memory.h"
#include "machine/register_block.h"

namespace machine {

// INT 21h over the host's files in the current directory: print (09h), open (3Dh), close (3Eh),
// read (3Fh) and end of process (4Ch). The host file is only ever opened for reading: the program
// never writes, and a file without write permission is refused for read-write opens the way DOS
// refuses a read-only file.
class Dos {
 public:
  Dos(Memory& memory, std::FILE* console);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  void Call(vrk::RegisterBlock& registers);

 private:
  static constexpr uint16_t FirstFileHandle = 5;  // 0 to 4 are the standard devices
  static constexpr uint16_t HandleCount = 20;

  void Print(vrk::RegisterBlock& registers);
  void Open(vrk::RegisterBlock& registers);
  void Close(vrk::RegisterBlock& registers);
  void Read(vrk::RegisterBlock& registers);
  [[noreturn]] void EndProcess(vrk::RegisterBlock& registers);

  std::string NameAt(uint32_t address);
  int* HostFile(uint16_t handle);

  Memory& memory;
  std::FILE* console;
  std::array<int, HandleCount> files;
};

}  // namespace machine
