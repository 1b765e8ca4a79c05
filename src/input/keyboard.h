#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace vrk {

struct KeyState {
  uint8_t scanCode = 0;
  bool keyReady = false;
};

// Asks the BIOS, without waiting, for a key.
void PollKey(Platform& platform, KeyState& keys);
// The IRQ 1 handler; its context is the Platform.
void KeyboardFilter(void* platform);
// Start-up step 13, and its undo at shutdown.
void InstallKeyboardFilter(Platform& platform);
void RemoveKeyboardFilter(Platform& platform);

}  // namespace vrk
