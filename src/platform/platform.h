#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/irq_handler.h"
#include "common/register_block.h"

namespace vrk {

namespace machine {
class Pc;
}

// What a real-mode interrupt hands back besides the registers.
struct InterruptResult {
  bool carry = false;
  bool zero = false;
};

struct FileReadResult {
  uint32_t bytesRead = 0;
  bool failed = false;
};

inline constexpr uint32_t BounceBufferSize = 65535;
inline constexpr uint8_t KeyboardIrq = 1;

// The program's one seam to the machine: the extender, DOS, BIOS and port services, and the file
// services built on them. Everything above this class is written as for the real PC, and sees
// nothing of the machine behind it.
class Platform {
 public:
  explicit Platform(machine::Pc& pc) : pc(pc) {}

  // The register set shared by every real-mode call.
  RegisterBlock registers;

  InterruptResult RealModeInt(uint8_t number);
  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);
  // The program's view of linear memory (with the display window, common/display_memory.h).
  std::span<uint8_t> Linear(uint32_t address, uint32_t size);

  std::optional<uint32_t> AllocConventional(uint32_t size);
  std::optional<uint32_t> AllocExtended(uint32_t size);
  uint32_t ConventionalFreeSize() const;
  uint32_t ExtendedFreeSize() const;

  IrqHandler GetIrqHandler(uint8_t irq) const;
  void SetIrqHandler(uint8_t irq, IrqHandler handler);
  void DisableInterrupts();
  void EnableInterrupts();
  [[noreturn]] void ExtenderExit(uint8_t returnCode);

  // DOS print of a '$'-terminated text.
  void PrintString(std::string_view text);
  // 0 when the bounce buffer was taken, 1 when conventional memory is too short.
  uint32_t AllocBounceBuffer();
  std::optional<uint16_t> FileOpen(std::string_view name);
  bool FileClose(uint16_t handle);  // true on success
  FileReadResult FileRead(uint16_t handle, uint32_t destination, uint32_t count);
  // A read into the program's own static storage, which lies above the first megabyte like any
  // extended memory, so DOS fills it through the bounce buffer.
  FileReadResult FileRead(uint16_t handle, std::span<uint8_t> destination);

 private:
  // Copies a text into the program's transfer area in low memory, where DOS can see it.
  void PointDsDxAt(std::string_view text);
  InterruptResult ReadChunk(uint16_t handle, uint32_t linear, uint32_t count);

  machine::Pc& pc;
  uint32_t bounceBuffer = 0;
};

}  // namespace vrk
