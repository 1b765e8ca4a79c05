#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "common/register_block.h"

namespace vrk::machine {

class Pc;

// The keyboard side of the PC: the controller that hands scan-code set 1 bytes to port 0x60 and
// raises IRQ 1 for each, system control port B (0x61), the interrupt controller's in-service bit
// for IRQ 1 (ended by an EOI on port 0x20), and the BIOS: its IRQ 1 handler, its 16-word key
// buffer and the INT 16h service.
class Keyboard {
 public:
  // Host side: bytes of key presses and releases, as the keyboard sends them.
  void Receive(uint8_t byte) { pending.push_back(byte); }
  // Nothing on its way: no byte waiting or in service, and the BIOS buffer is empty.
  bool Idle() const { return pending.empty() && !inService && BufferEmpty(); }

  // IRQ 1: a byte is waiting and the previous interrupt has ended.
  bool IrqPending() const { return !pending.empty() && !inService; }
  uint8_t Latch();  // moves the next byte into the output buffer and marks IRQ 1 in service

  uint8_t ReadData() const { return data; }  // port 0x60
  uint8_t ReadPortB() const { return portB; }
  void WritePortB(uint8_t value) { portB = value; }
  void EndOfInterrupt() { inService = false; }

  // The BIOS IRQ 1 handler; its context is the Pc.
  static void BiosHandler(void* pc);
  // INT 16h functions 00h, 01h (and their enhanced forms 10h, 11h).
  void BiosService(RegisterBlock& registers);
  bool BufferEmpty() const { return head == tail; }

 private:
  void Store(uint8_t byte);
  static uint16_t Keystroke(uint16_t stored, bool enhanced);

  std::deque<uint8_t> pending;
  uint8_t data = 0;
  uint8_t portB = 0;
  bool inService = false;
  bool extended = false;  // an E0 prefix came before the current byte
  uint8_t pauseBytesLeft = 0;
  std::array<uint16_t, 16> buffer{};  // (scan code << 8) | character; one slot stays free
  uint8_t head = 0;
  uint8_t tail = 0;
};

}  // namespace vrk::machine
