#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/display_memory.h"
#include "machine/settings.h"
#include "machine/trace.h"
#include "machine/zeroed_pages.h"

namespace vrk::machine {

// The PC's linear memory: conventional memory below 1 MB (with the video BIOS ROM in its top part)
// and extended memory above it, with the extender's bump allocators over the free parts.
class Memory {
 public:
  static constexpr uint32_t ConventionalEnd = display_memory::WindowBase;
  static constexpr uint32_t ExtendedBase = 0x100000;
  // A small area of the program's own image in low memory, through which it hands strings to DOS.
  static constexpr uint32_t TransferArea = 0x0600;
  static constexpr uint32_t TransferAreaSize = 0x0200;

  Memory(const Settings& settings, Trace& trace);

  // The bytes at [address, address + size); a range outside the machine's memory is a fault.
  std::span<uint8_t> Bytes(uint32_t address, uint32_t size);
  bool Contains(uint32_t address, uint32_t size) const;

  std::optional<uint32_t> AllocConventional(uint32_t size);
  std::optional<uint32_t> AllocExtended(uint32_t size);
  uint32_t ConventionalFreeSize() const { return ConventionalEnd - conventionalNext; }
  uint32_t ExtendedFreeSize() const { return extendedEnd - extendedNext; }

 private:
  std::optional<uint32_t> Allocate(std::string_view pool, uint32_t& next, uint32_t end,
                                   uint32_t size);

  Trace& trace;
  ZeroedPages bytes;
  uint32_t conventionalNext;
  uint32_t extendedNext = ExtendedBase;
  uint32_t extendedEnd;
};

}  // namespace vrk::machine
