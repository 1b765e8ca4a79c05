#pragma once

#include <SDL2/SDL_scancode.h>

#include "hosts/keys/pc_key.h"

namespace vrk::hosts {

// The scan-code set 1 bytes that the key at this position of a PC keyboard sends when it is pressed
// (make, also for each typematic repeat) or released (break). Empty for keys a PC keyboard lacks
// and for the release of Pause, which sends its whole sequence on the press.
KeyBytes Set1BytesForScancode(SDL_Scancode scancode, bool pressed);

}  // namespace vrk::hosts
