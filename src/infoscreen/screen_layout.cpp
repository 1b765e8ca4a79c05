/*
 * Draws the info page's fixed frame. SetupScreen blackens the background entry and clears the
 * screen, decodes the logo, and only then loads its palette and border, then draws the help bar,
 * menu column, help line, title and topic names. MoveMenuHighlight later repaints two menu boxes
 * from the view's highlightedTopic and currentTopic, which the topic pages change.
 */
#include "infoscreen/screen_layout.h"

#include "common/screen_size.h"
#include "display/error_exit.h"

namespace vrk {
namespace {

// The help bar spans the screen's bottom rows.
constexpr uint32_t HelpBarHeight = 20;

void DrawShadowed(InfoScreen& info, uint32_t x, uint32_t y, const char* text, uint8_t colour) {
  // The shadow goes first, one pixel down and right, so the coloured text lands on top of it.
  info.screen.ScreenText(x + 1, y + 1, text, ShadowColour, info.font);
  info.screen.ScreenText(x, y, text, colour, info.font);
}

void DrawMenuName(InfoScreen& info, uint8_t topic) {
  const uint32_t y = MenuBoxY(topic);
  // Menu names get a deeper shadow, two right and one down from text sitting 3 rows below the box
  // top. For topic 2 the box is at 262, the text at 265 and the shadow at 266.
  info.screen.ScreenText(MenuNameX + 2, y + 4, TopicName(topic), ShadowColour, info.font);
  info.screen.ScreenText(MenuNameX, y + 3, TopicName(topic), TextColour, info.font);
}

void DrawMenuEntry(InfoScreen& info, uint8_t topic, uint8_t boxColour) {
  info.screen.ScreenFill(MenuBoxX, MenuBoxY(topic), MenuBoxWidth, MenuBoxHeight, boxColour);
  DrawMenuName(info, topic);
}

}  // namespace

void SetupScreen(InfoScreen& info, LogoDecoder& decoder, uint16_t dataFileHandle) {
  BankedScreen& screen = info.screen;
  // The screen shows black while the logo is decoded.
  SetDacEntry(info.platform, ScreenBackground, 0, 0, 0);
  screen.ScreenClear();
  if (!decoder.DecodeLogo(info.platform, dataFileHandle, info.logo, info.palette)) {
    ErrorExit(info.platform, FileReadError);
  }
  SetBorderColour(info.platform, ScreenBackground);
  SetPalette(info.platform, info.palette);
  screen.ScreenBlit(LogoX, 0, LogoWidth, LogoHeight, info.logo);

  screen.ScreenFill(0, ScreenHeight - HelpBarHeight, ScreenWidth, HelpBarHeight, HelpBar);
  // The second fill is one pixel smaller on every side, leaving a one-pixel TextColour outline
  // around the menu column, x 0 to 89 and y 225 to 429.
  screen.ScreenFill(0, 225, 90, 205, TextColour);
  screen.ScreenFill(1, 226, 88, 203, MenuFace);
  DrawShadowed(info, HelpX, HelpY, HelpLine, TextColour);
  DrawShadowed(info, HelpX, HelpY, ArrowLine, PanelBackground);
  screen.ScreenText(TitleX, TitleY, TitleText, TitleColour, info.font);

  // Topic 1's box is filled before the names, so its name is drawn over the highlight.
  screen.ScreenFill(MenuBoxX, MenuBoxY(1), MenuBoxWidth, MenuBoxHeight, MenuHighlight);
  ViewState& view = info.view;
  // TopicTable's first entry is taken as the topic count, and names are drawn for topics 1 through
  // that count.
  view.topicCount = static_cast<uint8_t>(TopicTable[0]);
  for (uint8_t topic = 1; topic <= view.topicCount; ++topic) DrawMenuName(info, topic);
  view.viewStart = 0;
  // RenderPage starts reading the page text at nextLine, here the byte after offset 0.
  view.nextLine = 1;
}

void MoveMenuHighlight(InfoScreen& info) {
  ViewState& view = info.view;
  // The old box is repainted first, so when both topics are the same it ends highlighted.
  DrawMenuEntry(info, view.highlightedTopic, MenuFace);
  view.highlightedTopic = view.currentTopic;
  DrawMenuEntry(info, view.highlightedTopic, MenuHighlight);
}

}  // namespace vrk
