#include "machine/pc.h"

#include <string>

#include "machine/fault.h"

namespace vrk::machine {

Pc::Pc(const Settings& settings, Host& host, Trace& trace, std::FILE* console)
    : host_(host),
      trace_(trace),
      memory_(settings, trace),
      vga_(settings.granularityKb),
      videoBios(settings.card, memory_, vga_,
                [this](VideoMode mode) { host_.VideoModeChanged(*this, mode); }),
      dos(memory_, console, settings.directory) {
  irqHandlers[1] = IrqHandler{&Keyboard::BiosHandler, this};
  startupIrqHandlers = irqHandlers;
  host_.PoweredOn(*this);
}

void Pc::Interrupt(uint8_t number, RegisterBlock& registers) {
  trace_.Interrupt("in ", number, registers);
  const RegisterBlock in = registers;
  switch (number) {
    case 0x10:
      videoBios.Call(registers);
      break;
    case 0x16:
      KeyboardService(registers);
      break;
    case 0x21:
      dos.Call(registers);
      break;
    default:
      throw MachineFault("no handler for real-mode interrupt " + std::to_string(number));
  }
  if (const auto hook = hooks.find(number); hook != hooks.end()) hook->second(in, registers);
  trace_.Interrupt("out", number, registers);
  DeliverIrqs();
}

void Pc::KeyboardService(RegisterBlock& registers) {
  // The BIOS enables interrupts while it looks at the buffer, so waiting keys arrive here.
  const bool blocking = registers.Ah() == 0x00 || registers.Ah() == 0x10;
  const bool saved = interruptsEnabled;
  interruptsEnabled = true;
  do {
    DeliverIrqs();
    if (!keyboard_.BufferEmpty()) break;
    host_.KeyboardIdle(*this);
    DeliverIrqs();
  } while (blocking && keyboard_.BufferEmpty());
  interruptsEnabled = saved;
  keyboard_.BiosService(registers);
}

uint8_t Pc::In(uint16_t port) {
  uint8_t value = 0xFF;
  switch (port) {
    case 0x60:
      value = keyboard_.ReadData();
      break;
    case 0x61:
      value = keyboard_.ReadPortB();
      break;
    case 0x3DA:
      value = ReadInputStatus();
      break;
    default:
      break;
  }
  trace_.PortRead(port, value);
  return value;
}

// A program that reads the status again and again is waiting for the retrace to begin or end: let
// the time pass up to that change instead of spinning through it.
uint8_t Pc::ReadInputStatus() {
  uint8_t status = vga_.ReadInputStatus(host_.Now());
  if (status == lastInputStatus) {
    const Nanoseconds edge = Vga::NextRetraceEdge(host_.Now());
    host_.WaitUntil(*this, edge);
    // The status as of the change waited for: a host that comes back late (busy drawing a frame)
    // must not make the program miss a retrace far shorter than that delay, again and again.
    status = vga_.ReadInputStatus(edge);
    DeliverIrqs();
  }
  lastInputStatus = status;
  return status;
}

void Pc::Out(uint16_t port, uint8_t value) {
  trace_.PortWrite(port, value);
  switch (port) {
    case 0x20:
      if (value == 0x20) keyboard_.EndOfInterrupt();
      break;
    case 0x61:
      keyboard_.WritePortB(value);
      break;
    case 0x3C0:
      vga_.WriteAttribute(value);
      break;
    case 0x3C8:
      vga_.WriteDacIndex(value);
      break;
    case 0x3C9:
      vga_.WriteDacData(value);
      break;
    default:
      break;
  }
}

std::span<uint8_t> Pc::Linear(uint32_t address, uint32_t size) {
  if (address >= Vga::WindowBase && address < Vga::WindowBase + Vga::WindowSize) {
    return vga_.Window(address - Vga::WindowBase, size);
  }
  return memory_.Bytes(address, size);
}

void Pc::SetIrqHandler(uint8_t irq, IrqHandler handler) {
  irqHandlers.at(irq) = handler;
  trace_.Event("set irq " + std::to_string(irq));
}

void Pc::DisableInterrupts() {
  interruptsEnabled = false;
  trace_.Event("cli");
}

void Pc::EnableInterrupts() {
  interruptsEnabled = true;
  trace_.Event("sti");
  DeliverIrqs();
}

void Pc::DeliverIrqs() {
  if (deliveringIrq) return;  // the handler runs with interrupts off
  deliveringIrq = true;
  while (interruptsEnabled && keyboard_.IrqPending()) {
    trace_.Irq(1, keyboard_.Latch());
    irqHandlers[1]();
  }
  deliveringIrq = false;
}

void Pc::Exit(uint8_t status) {
  irqHandlers = startupIrqHandlers;
  RegisterBlock registers;
  registers.SetAx(static_cast<uint16_t>(0x4C00 | status));
  Interrupt(0x21, registers);
  throw MachineFault("DOS did not end the process");
}

}  // namespace vrk::machine
