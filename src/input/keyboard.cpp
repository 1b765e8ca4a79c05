#include "input/keyboard.h"

namespace vrk {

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

void KeyboardFilter(void*) {}
void InstallKeyboardFilter(Platform&) {}
void RemoveKeyboardFilter(Platform&) {}

}  // namespace vrk
