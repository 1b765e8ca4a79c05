/*
 * Backs the emulated address space with one ZeroedPages block, sized to end where the granted
 * extended memory ends. Free space comes from two bump allocators, conventional memory up to
 * ConventionalEnd and extended memory from ExtendedBase up. Nothing is freed, and each allocation,
 * granted or refused, goes to the trace.
 */
#include "machine/memory.h"

#include <algorithm>
#include <string>

#include "machine/fault.h"

namespace vrk::machine {

Memory::Memory(const Settings& settings, Trace& trace)
    : trace(trace),
      bytes(ExtendedBase + std::min(settings.extendedFree, MaxExtendedFree)),
      conventionalNext(ConventionalEnd - std::min(settings.conventionalFree, MaxConventionalFree)),
      extendedEnd(static_cast<uint32_t>(bytes.Size())) {}

bool Memory::Contains(uint32_t address, uint32_t size) const {
  // Written so that address + size cannot wrap: 0xFFFFFFF0 with size 0x20 fails instead of passing
  // as 0x10.
  return address <= bytes.Size() && size <= bytes.Size() - address;
}

std::span<uint8_t> Memory::Bytes(uint32_t address, uint32_t size) {
  if (!Contains(address, size)) {
    throw MachineFault("memory access outside the machine at " + std::to_string(address) + ", " +
                       std::to_string(size) + " bytes");
  }
  return bytes.Bytes().subspan(address, size);
}

std::optional<uint32_t> Memory::AllocConventional(uint32_t size) {
  return Allocate("conventional", conventionalNext, ConventionalEnd, size);
}

std::optional<uint32_t> Memory::AllocExtended(uint32_t size) {
  return Allocate("extended", extendedNext, extendedEnd, size);
}

std::optional<uint32_t> Memory::Allocate(std::string_view pool, uint32_t& next, uint32_t end,
                                         uint32_t size) {
  // A refused request leaves next unchanged; a size of 0 succeeds at the current address.
  if (size > end - next) {
    trace.Allocation(pool, size, false, 0);
    return std::nullopt;
  }
  const uint32_t address = next;
  next += size;
  trace.Allocation(pool, size, true, address);
  return address;
}

}  // namespace vrk::machine
