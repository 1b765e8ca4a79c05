#include "input/keyboard.h"

#include "common/pc_ports.h"
#include "common/pc_services.h"

namespace vrk {
namespace {

constexpr uint8_t SwallowedByte = 0x61;  // with or without the release bit

// The handler found at start-up; written before the filter goes in and fixed while it is in.
IrqHandler previousKeyboardHandler;

}  // namespace

void PollKey(Platform& platform, KeyState& keys) {
  platform.registers.SetAh(keyboard::KeyStatus);
  if (platform.RealModeInt(keyboard::Interrupt).zero) {
    keys.keyReady = false;
    return;
  }
  platform.registers.SetAh(keyboard::ReadKey);
  platform.RealModeInt(keyboard::Interrupt);
  keys.keyReady = true;
  keys.scanCode = platform.registers.Ah();
}

void KeyboardFilter(void* context) {
  Platform& platform = *static_cast<Platform*>(context);
  const uint8_t byte = platform.In(port::KeyboardData);
  if ((byte & 0x7F) != SwallowedByte) {
    // The byte stays in the controller; reading, acknowledging and ending the interrupt are the
    // previous handler's work.
    previousKeyboardHandler();
    return;
  }
  const uint8_t portB = platform.In(port::SystemControlB);
  platform.Out(port::SystemControlB, portB | port::KeyboardAcknowledge);
  platform.Out(port::SystemControlB, portB);
  platform.Out(port::InterruptController, port::EndOfInterrupt);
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
