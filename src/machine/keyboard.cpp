#include "machine/keyboard.h"

#include "machine/pc.h"

namespace machine {

uint8_t Keyboard::Latch() {
  data = pending.front();
  pending.pop_front();
  inService = true;
  return data;
}

void Keyboard::BiosHandler(void* context) {
  Pc& pc = *static_cast<Pc*>(context);
  const uint8_t byte = pc.In(0x60);
  const uint8_t portB = pc.In(0x61);
  pc.Out(0x61, portB | 0x80);
  pc.Out(0x61, portB);
  pc.keyboard().Store(byte);
  pc.Out(0x20, 0x20);
}

void Keyboard::Store(uint8_t byte) {
  if (pauseBytesLeft > 0) {  // a BIOS would hold the machine here until the next key
    --pauseBytesLeft;
    return;
  }
  if (byte == 0xE0) {
    extended = true;
    return;
  }
  if (byte == 0xE1) {
    pauseBytesLeft = 5;
    return;
  }
  const bool wasExtended = extended;
  extended = false;
  if ((byte & 0x80) != 0) return;  // releases only change shift states, which we do not keep
  const uint8_t character = wasExtended ? 0xE0 : 0x00;
  const uint8_t next = static_cast<uint8_t>((tail + 1) % buffer.size());
  if (next == head) return;  // buffer full: the BIOS beeps and drops the key
  buffer[tail] = static_cast<uint16_t>((byte << 8) | character);
  tail = next;
}

void Keyboard::BiosService(vrk::RegisterBlock& r) {
  switch (r.Ah()) {
    case 0x00:
    case 0x10:
      if (BufferEmpty()) return;  // the Pc waits for a key before it calls this
      r.SetAx(buffer[head]);
      head = static_cast<uint8_t>((head + 1) % buffer.size());
      return;
    case 0x01:
    case 0x11:
      if (BufferEmpty()) {
        r.flags |= vrk::ZeroFlag;
      } else {
        r.flags &= ~vrk::ZeroFlag;
        r.SetAx(buffer[head]);
      }
      return;
    default:
      return;
  }
}

}  // namespace machine
