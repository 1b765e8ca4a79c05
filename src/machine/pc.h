#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <span>

#include "common/irq_handler.h"
#include "common/register_block.h"
#include "machine/dos.h"
#include "machine/host.h"
#include "machine/keyboard.h"
#include "machine/memory.h"
#include "machine/settings.h"
#include "machine/trace.h"
#include "machine/vga.h"
#include "machine/video_bios.h"

namespace vrk::machine {

// A 386 with a VGA (and maybe a VESA BIOS), DOS, the keyboard controller, and the DOS extender's
// services: the emulated PC that the program runs on.
class Pc {
 public:
  Pc(const Settings& settings, Host& host, Trace& trace, std::FILE* console);
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  // A real-mode interrupt: the registers go in, come back, and FLAGS holds carry and zero.
  void Interrupt(uint8_t number, RegisterBlock& registers);
  // A resident program hooks interrupt `number`: it sees the registers the caller passed and those
  // the service returned, and may change the latter, as a TSR chained in front of the BIOS can.
  using InterruptHook = std::function<void(const RegisterBlock& in, RegisterBlock& out)>;
  void HookInterrupt(uint8_t number, InterruptHook hook) { hooks[number] = std::move(hook); }

  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);
  // Linear memory, with the display window where display_memory.h puts it.
  std::span<uint8_t> Linear(uint32_t address, uint32_t size);

  // The extender.
  IrqHandler GetIrqHandler(uint8_t irq) const { return irqHandlers.at(irq); }
  void SetIrqHandler(uint8_t irq, IrqHandler handler);
  void DisableInterrupts();
  void EnableInterrupts();
  bool InterruptsEnabled() const { return interruptsEnabled; }
  // Puts back the IRQ handlers found at start, then ends the process through DOS.
  [[noreturn]] void Exit(uint8_t status);

  Memory& memory() { return memory_; }
  Vga& vga() { return vga_; }
  const Vga& vga() const { return vga_; }
  Keyboard& keyboard() { return keyboard_; }
  Host& host() { return host_; }
  Trace& trace() { return trace_; }

 private:
  void DeliverIrqs();
  void KeyboardService(RegisterBlock& registers);
  uint8_t ReadInputStatus();

  Host& host_;
  Trace& trace_;
  Memory memory_;
  Vga vga_;
  VideoBios videoBios;
  Dos dos;
  Keyboard keyboard_;
  std::map<uint8_t, InterruptHook> hooks;
  std::array<IrqHandler, 16> irqHandlers{};
  std::array<IrqHandler, 16> startupIrqHandlers{};
  bool interruptsEnabled = false;
  bool deliveringIrq = false;
  int lastInputStatus = -1;  // what the last read of input status 1 returned
};

}  // namespace vrk::machine
