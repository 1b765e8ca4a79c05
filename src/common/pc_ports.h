#pragma once

#include <cstdint>

// The I/O ports of the PC that the program uses, and what it writes to them: the program reads
// and writes them through the platform, and the emulated PC answers on them.
namespace vrk::port {

// The interrupt controller's command port, and the command that ends the interrupt in service.
inline constexpr uint16_t InterruptController = 0x20;
inline constexpr uint8_t EndOfInterrupt = 0x20;

// The keyboard controller's data port (the last scan code) and system control port B, whose top
// bit, set and cleared again, acknowledges it.
inline constexpr uint16_t KeyboardData = 0x60;
inline constexpr uint16_t SystemControlB = 0x61;
inline constexpr uint8_t KeyboardAcknowledge = 0x80;

// The VGA: the attribute controller, the DAC's write index and data, and input status 1 (the
// retrace bit).
inline constexpr uint16_t AttributeController = 0x3C0;
inline constexpr uint16_t DacWriteIndex = 0x3C8;
inline constexpr uint16_t DacData = 0x3C9;
inline constexpr uint16_t InputStatus = 0x3DA;

}  // namespace vrk::port
