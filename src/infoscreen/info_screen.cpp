/*
 * A bare info screen: set-up draws nothing, and the loop polls until a ready key has scan code
 * 0x01, Esc in set 1.
 */
#include "infoscreen/info_screen.h"

namespace vrk {

void SetupScreen(InfoScreen&, LogoDecoder&, uint16_t) {}

void MainLoop(InfoScreen& info) {
  do {
    PollKey(info.platform, info.keys);
  } while (!info.keys.keyReady || info.keys.scanCode != 0x01);
}

}  // namespace vrk
