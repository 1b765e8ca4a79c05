#include "machine/pc.h"

#include <string>

#include "common/pc_ports.h"
#include "common/pc_services.h"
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
    case video::Interrupt:
      videoBios.Call(registers);
      break;
    case keyboard::Interrupt:
      KeyboardService(registers);
      break;
    case dos::Interrupt:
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
  const bool blocking =
      registers.Ah() == keyboard::ReadKey || registers.Ah() == keyboard::ReadExtendedKey;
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
    case port::KeyboardData:
      value = keyboard_.ReadData();
      break;
    case port::SystemControlB:
      value = keyboard_.ReadPortB();
      break;
    case port::InputStatus:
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
    case port::InterruptController:
      if (value == port::EndOfInterrupt) keyboard_.EndOfInterrupt();
      break;
    case port::SystemControlB:
      keyboard_.WritePortB(value);
      break;
    case port::AttributeController:
      vga_.WriteAttribute(value);
      break;
    case port::DacWriteIndex:
      vga_.WriteDacIndex(value);
      break;
    case port::DacData:
      vga_.WriteDacData(value);
      break;
    default:
      break;
  }
}

std::span<uint8_t> Pc::Linear(uint32_t address, uint32_t size) {
  if (address >= display_memory::WindowBase &&
      address < display_memory::WindowBase + display_memory::WindowSize) {
    return vga_.Window(address - display_memory::WindowBase, size);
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
  registers.SetAx(FunctionAx(dos::EndProcess, status));
  Interrupt(dos::Interrupt, registers);
  throw MachineFault("DOS did not end the process");
}

}  // namespace vrk::machine
