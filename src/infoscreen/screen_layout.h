#pragma once

#include <cstdint>

#include "infoscreen/info_screen.h"

namespace vrk {

inline constexpr char HelpLine[] = "  - next topic    - previos topic      - exit    - scrolling";
// Code page 437 down arrow, up arrow and left-right arrow, each in the blank before its item of
// the HelpLine.
inline constexpr char ArrowLine[] =
    "\x19"
    "               "
    "\x18"
    "                  ESC         "
    "\x1D";
inline constexpr char TitleText[] =
    "Vorkel's info page V0.1"
    "\xE1";

inline constexpr uint32_t HelpX = 5;
inline constexpr uint32_t HelpY = 462;
inline constexpr uint32_t TitleX = 210;
inline constexpr uint32_t TitleY = 180;
inline constexpr uint32_t LogoX = 120;
inline constexpr uint32_t MenuBoxX = 3;
inline constexpr uint32_t MenuBoxWidth = 85;
inline constexpr uint32_t MenuBoxHeight = 21;
inline constexpr uint32_t MenuNameX = 10;

inline constexpr uint8_t ScreenBackground = 255;
inline constexpr uint8_t TextColour = 0;
inline constexpr uint8_t ShadowColour = 255;
inline constexpr uint8_t MenuFace = 0x35;
inline constexpr uint8_t MenuHighlight = 7;
inline constexpr uint8_t HelpBar = 0xDC;
inline constexpr uint8_t TitleColour = 0xFA;

// Top row of the highlight box of menu entry topic (1-based).
constexpr uint32_t MenuBoxY(uint8_t topic) {
  return 232 + 30 * (topic - 1u);
}

// Draws the logo, the help bar, the title and the menu, and sets the first view. Ends the program
// with code 7 when the logo cannot be decoded.
void SetupScreen(InfoScreen& info, LogoDecoder& decoder, uint16_t dataFileHandle);
// Moves the highlight box from highlightedTopic to currentTopic.
void MoveMenuHighlight(InfoScreen& info);

}  // namespace vrk
