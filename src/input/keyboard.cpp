#include "input/keyboard.h"

namespace vrk {
namespace {

constexpr uint16_t KeyboardData = 0x60;
constexpr uint16_t SystemControlB = 0x61;
constexpr uint16_t InterruptController = 0x20;
constexpr uint8_t EndOfInterrupt = 0x20;
constexpr uint8_t AcknowledgeBit = 0x80;
constexpr uint8_t SwallowedByte = 0x61;  // with or without the release bit

// The handler found at start-up; written before the filter goes in and fixed while it is in.
IrqHandler previousKeyboardHandler;

}  // namespace

void PollKey(Platform& platform, KeyState& keys) {
  platform.registers.SetAh(0x01);
  if (platform.RealModeInt(0x16).zero) {
    keys.keyReady = false;
    return;
  }
  platform.registers.SetAh(0x00);
  platform.RealModeInt(0x16);
  keys.keyReady = true;
  keys.scanCode = platform.registers.Ah();
}

void KeyboardFilter(void* context) {
  Platform& platform = *static_cast<Platform*>(context);
  const uint8_t byte = platform.In(KeyboardData);
  if ((byte & 0x7F) != SwallowedByte) {
    // The byte stays in the controller; reading, acknowledging and ending the interrupt are the
    // previous handler's work.
    previousKeyboardHandler();
    return;
  }
  const uint8_t portB = platform.In(SystemControlB);
  platform.Out(SystemControlB, portB | AcknowledgeBit);
  platform.Out(SystemControlB, portB);
  platform.Out(InterruptController, EndOfInterrupt);
}

void InstallKeyboardFilter(Platform& platform) {
  previousKeyboardHandler = platform.GetIrqHandler(KeyboardIrq);
  platform.DisableInterrupts();
  platform.SetIrqHandler(KeyboardIrq, IrqHandler{&KeyboardFilter, &platform});
  platform.EnableInterrupts();
}

void RemoveKeyboardFilter(Platform& platform) {
  platform.DisableInterrupts();
  platform.SetIrqHandler(KeyboardIrq, previousKeyboardHandler);
  platform.EnableInterrupts();
}

}  // namespace vrk
