#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace vrk {

struct KeyState {
  uint8_t scanCode = 0;   // of the last key read; kept when a poll finds none
  bool keyReady = false;  // the last poll read a key
};

// Asks the BIOS, without waiting, for a key.
void PollKey(Platform& platform, KeyState& keys);
// The IRQ 1 handler, in front of the one that was installed before it; its context is the
// Platform. Takes out the bytes 0x61 and 0xE1 and hands every other byte on.
void KeyboardFilter(void* platform);
// The last step of start-up, and its undo at shutdown.
void InstallKeyboardFilter(Platform& platform);
void RemoveKeyboardFilter(Platform& platform);

}  // namespace vrk
