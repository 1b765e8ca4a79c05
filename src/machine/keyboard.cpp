#include "machine/keyboard.h"

#include <string_view>

#include "common/pc_ports.h"
#include "common/pc_services.h"
#include "machine/pc.h"

namespace vrk::machine {
namespace {

using std::string_view_literals::operator""sv;

// The character of each unshifted key of the main block, by scan code (0 for keys without one).
constexpr std::string_view Characters =
    "\0\x1B"
    "1234567890-=\b\t"
    "qwertyuiop[]\r\0"
    "asdfghjkl;'`\0\\"
    "zxcvbnm,./\0*\0 "sv;

// Ctrl, the shifts, Alt and the locks only change the BIOS's shift states: no keystroke of their
// own reaches the buffer.
bool ShiftStateKey(uint8_t scanCode) {
  switch (scanCode) {
    case 0x1D:
    case 0x2A:
    case 0x36:
    case 0x38:
    case 0x3A:
    case 0x45:
    case 0x46:
      return true;
    default:
      return false;
  }
}

}  // namespace

uint8_t Keyboard::Latch() {
  data = pending.front();
  pending.pop_front();
  inService = true;
  return data;
}

void Keyboard::BiosHandler(void* context) {
  Pc& pc = *static_cast<Pc*>(context);
  const uint8_t byte = pc.In(port::KeyboardData);
  const uint8_t portB = pc.In(port::SystemControlB);
  pc.Out(port::SystemControlB, portB | port::KeyboardAcknowledge);
  pc.Out(port::SystemControlB, portB);
  pc.keyboard().Store(byte);
  pc.Out(port::InterruptController, port::EndOfInterrupt);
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
  // Releases only change shift states, which we do not keep.
  if ((byte & 0x80) != 0 || ShiftStateKey(byte)) return;
  const uint8_t character = wasExtended                ? 0xE0
                            : byte < Characters.size() ? static_cast<uint8_t>(Characters[byte])
                                                       : 0x00;
  const uint8_t next = static_cast<uint8_t>((tail + 1) % buffer.size());
  if (next == head) return;  // buffer full: the BIOS beeps and drops the key
  buffer[tail] = static_cast<uint16_t>((byte << 8) | character);
  tail = next;
}

// The functions of the first BIOSes do not know the grey keys and see them as their keypad twins.
uint16_t Keyboard::Keystroke(uint16_t stored, bool enhanced) {
  if (!enhanced && (stored & 0xFF) == 0xE0) return static_cast<uint16_t>(stored & 0xFF00);
  return stored;
}

void Keyboard::BiosService(RegisterBlock& r) {
  switch (r.Ah()) {
    case keyboard::ReadKey:
    case keyboard::ReadExtendedKey:
      if (BufferEmpty()) return;  // the Pc waits for a key before it calls this
      r.SetAx(Keystroke(buffer[head], r.Ah() == keyboard::ReadExtendedKey));
      head = static_cast<uint8_t>((head + 1) % buffer.size());
      return;
    case keyboard::KeyStatus:
    case keyboard::ExtendedKeyStatus:
      if (BufferEmpty()) {
        r.flags |= ZeroFlag;
      } else {
        r.flags &= ~ZeroFlag;
        r.SetAx(Keystroke(buffer[head], r.Ah() == keyboard::ExtendedKeyStatus));
      }
      return;
    default:
      return;
  }
}

}  // namespace vrk::machine
