#include "display/palette.h"

namespace vrk {

void SetPalette(Platform&, const Palette&) {}
void SetDacEntry(Platform&, uint8_t, uint8_t, uint8_t, uint8_t) {}
void SetBorderColour(Platform&, uint8_t) {}
void FadeOut(Platform&, Palette&) {}

}  // namespace vrk
