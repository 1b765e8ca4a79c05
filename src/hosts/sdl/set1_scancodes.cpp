#include "hosts/sdl/set1_scancodes.h"

#include <cstdint>

#include "hosts/keys/key_positions.h"

namespace vrk::hosts {
namespace {

constexpr uint32_t KeyboardPage = 0x070000;
constexpr int KeyboardPageEnd = 0x100;

// SDL numbers the keys of the keyboard page by their USB usage; the media keys of other pages it
// numbers after them.
uint32_t UsbUsage(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_AUDIONEXT:
      return 0x0C00B5;
    case SDL_SCANCODE_AUDIOPREV:
      return 0x0C00B6;
    case SDL_SCANCODE_AUDIOSTOP:
      return 0x0C00B7;
    case SDL_SCANCODE_AUDIOPLAY:
      return 0x0C00CD;
    case SDL_SCANCODE_SLEEP:
      return 0x010082;
    default:
      return scancode > 0 && scancode < KeyboardPageEnd ? KeyboardPage | scancode : 0;
  }
}

}  // namespace

KeyBytes Set1BytesForScancode(SDL_Scancode scancode, bool pressed) {
  return Set1BytesForUsage(UsbUsage(scancode), pressed);
}

}  // namespace vrk::hosts
