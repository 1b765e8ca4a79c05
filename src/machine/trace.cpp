/*
 * Writes each platform event as one line to the trace file. Every method first checks On(), so an
 * off trace writes nothing.
 */
#include "machine/trace.h"

namespace vrk::machine {

void Trace::Interrupt(std::string_view direction, uint8_t number, const RegisterBlock& r) {
  if (!On()) return;
  // Pc passes "in " and "out", both three characters wide, so the register columns line up.
  std::fprintf(file,
               "int %02X %.*s eax=%08X ebx=%08X ecx=%08X edx=%08X esi=%08X edi=%08X ebp=%08X "
               "ds=%04X es=%04X flags=%04X\n",
               number, static_cast<int>(direction.size()), direction.data(), r.eax, r.ebx, r.ecx,
               r.edx, r.esi, r.edi, r.ebp, r.ds, r.es, r.flags);
}

void Trace::PortRead(uint16_t port, uint8_t value) {
  if (On()) std::fprintf(file, "in %03X %02X\n", port, value);
}

void Trace::PortWrite(uint16_t port, uint8_t value) {
  if (On()) std::fprintf(file, "out %03X %02X\n", port, value);
}

void Trace::Irq(uint8_t irq, uint8_t data) {
  if (On()) std::fprintf(file, "irq %u %02X\n", irq, data);
}

// A refused allocation has no address, so its line ends in "failed".
void Trace::Allocation(std::string_view pool, uint32_t size, bool ok, uint32_t address) {
  if (!On()) return;
  if (ok) {
    std::fprintf(file, "alloc %.*s %u %08X\n", static_cast<int>(pool.size()), pool.data(), size,
                 address);
  } else {
    std::fprintf(file, "alloc %.*s %u failed\n", static_cast<int>(pool.size()), pool.data(), size);
  }
}

void Trace::Event(std::string_view text) {
  if (On()) std::fprintf(file, "%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace vrk::machine
