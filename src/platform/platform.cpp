/*
 * Forwards machine access to the Pc and builds DOS printing and file services on the one shared
 * register block, so each call overwrites what the previous one left there. Texts reach DOS
 * through the transfer area in low memory. File reads go straight into memory when the target lies
 * below 1 MB; otherwise, and always for a span target, they pass through the bounce buffer, so
 * AllocBounceBuffer must succeed before those reads.
 */
#include "platform/platform.h"

#include <algorithm>
#include <cstring>

#include "common/pc_services.h"
#include "machine/memory.h"
#include "machine/pc.h"

namespace vrk {
namespace {

constexpr uint32_t OneMegabyte = 0x100000;
// 15 + 0xFFF0 = 0xFFFF, so a direct chunk at DS:DX with DX in 0..15 stays inside one 64 KB
// segment.
constexpr uint32_t DirectChunk = 0xFFF0;

}  // namespace

InterruptResult Platform::RealModeInt(uint8_t number) {
  pc.Interrupt(number, registers);
  return {(registers.flags & CarryFlag) != 0, (registers.flags & ZeroFlag) != 0};
}

uint8_t Platform::In(uint16_t port) {
  return pc.In(port);
}

void Platform::Out(uint16_t port, uint8_t value) {
  pc.Out(port, value);
}

std::span<uint8_t> Platform::Linear(uint32_t address, uint32_t size) {
  return pc.Linear(address, size);
}

std::optional<uint32_t> Platform::AllocConventional(uint32_t size) {
  return pc.memory().AllocConventional(size);
}

std::optional<uint32_t> Platform::AllocExtended(uint32_t size) {
  return pc.memory().AllocExtended(size);
}

uint32_t Platform::ConventionalFreeSize() const {
  return pc.memory().ConventionalFreeSize();
}

uint32_t Platform::ExtendedFreeSize() const {
  return pc.memory().ExtendedFreeSize();
}

IrqHandler Platform::GetIrqHandler(uint8_t irq) const {
  return pc.GetIrqHandler(irq);
}

void Platform::SetIrqHandler(uint8_t irq, IrqHandler handler) {
  pc.SetIrqHandler(irq, handler);
}

void Platform::DisableInterrupts() {
  pc.DisableInterrupts();
}

void Platform::EnableInterrupts() {
  pc.EnableInterrupts();
}

void Platform::ExtenderExit(uint8_t returnCode) {
  pc.Exit(returnCode);
}

void Platform::PointDsDxAt(std::string_view text) {
  using machine::Memory;
  // Text longer than the area allows loses its tail, so that the NUL always fits.
  const auto length =
      static_cast<uint32_t>(std::min<size_t>(text.size(), Memory::TransferAreaSize - 1));
  const std::span<uint8_t> area = pc.memory().Bytes(Memory::TransferArea, length + 1);
  std::memcpy(area.data(), text.data(), length);
  area[length] = 0;
  registers.ds = static_cast<uint16_t>(Memory::TransferArea >> 4);
  registers.SetDx(static_cast<uint16_t>(Memory::TransferArea & 15));
}

// PointDsDxAt appends only a NUL, so the '$' terminator must already be part of text.
void Platform::PrintString(std::string_view text) {
  PointDsDxAt(text);
  registers.SetAh(dos::PrintString);
  RealModeInt(dos::Interrupt);
}

uint32_t Platform::AllocBounceBuffer() {
  const std::optional<uint32_t> address = AllocConventional(BounceBufferSize);
  // On failure bounceBuffer keeps its previous value.
  if (!address) return 1;
  bounceBuffer = *address;
  return 0;
}

std::optional<uint16_t> Platform::FileOpen(std::string_view name) {
  PointDsDxAt(name);
  registers.SetAx(FunctionAx(dos::OpenFile, dos::ReadWrite));
  // On success AX holds the new file handle.
  if (RealModeInt(dos::Interrupt).carry) return std::nullopt;
  return registers.Ax();
}

bool Platform::FileClose(uint16_t handle) {
  registers.SetBx(handle);
  registers.SetAh(dos::CloseFile);
  return !RealModeInt(dos::Interrupt).carry;
}

InterruptResult Platform::ReadChunk(uint16_t handle, uint32_t linear, uint32_t count) {
  registers.SetBx(handle);
  // CX is 16 bits wide, so callers keep count at or below BounceBufferSize.
  registers.SetCx(static_cast<uint16_t>(count));
  registers.ds = static_cast<uint16_t>(linear >> 4);
  registers.SetDx(static_cast<uint16_t>(linear & 15));
  registers.SetAh(dos::ReadFile);
  return RealModeInt(dos::Interrupt);
}

FileReadResult Platform::FileRead(uint16_t handle, uint32_t destination, uint32_t count) {
  FileReadResult result;
  // Reads go direct only when the whole range lies below 1 MB; the 64-bit sum cannot wrap.
  const bool direct = uint64_t{destination} + count <= OneMegabyte;
  uint32_t target = destination;
  while (result.bytesRead < count) {
    const uint32_t remaining = count - result.bytesRead;
    const uint32_t chunk = std::min(remaining, direct ? DirectChunk : BounceBufferSize);
    if (ReadChunk(handle, direct ? target : bounceBuffer, chunk).carry) {
      result.failed = true;
      return result;
    }
    // AX is the number of bytes DOS actually read, which can be fewer than asked near the end of
    // the file.
    const uint32_t got = registers.Ax();
    if (!direct) {
      std::memcpy(Linear(target, got).data(), Linear(bounceBuffer, got).data(), got);
    }
    result.bytesRead += got;
    target += got;
    // A short read does not end the loop; the next read returns 0 at end of file, and that stops
    // it.
    if (got == 0) break;
  }
  return result;
}

FileReadResult Platform::FileRead(uint16_t handle, std::span<uint8_t> destination) {
  FileReadResult result;
  while (result.bytesRead < destination.size()) {
    const auto chunk = static_cast<uint32_t>(
        std::min<size_t>(destination.size() - result.bytesRead, BounceBufferSize));
    if (ReadChunk(handle, bounceBuffer, chunk).carry) {
      result.failed = true;
      return result;
    }
    const uint32_t got = registers.Ax();
    std::memcpy(destination.data() + result.bytesRead, Linear(bounceBuffer, got).data(), got);
    result.bytesRead += got;
    // A short read means end of file, so no further read is issued.
    if (got < chunk) break;
  }
  return result;
}

}  // namespace vrk
