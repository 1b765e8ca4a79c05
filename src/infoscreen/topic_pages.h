#pragma once

#include <cstdint>
#include <string_view>

#include "common/scan_codes.h"
#include "infoscreen/info_screen.h"

namespace vrk {

inline constexpr uint8_t EscKey = scan::Esc;
inline constexpr uint8_t UpKey = scan::Up;
inline constexpr uint8_t LeftKey = scan::Left;
inline constexpr uint8_t RightKey = scan::Right;
inline constexpr uint8_t DownKey = scan::Down;

// What a key did to the view.
enum class KeyEffect : uint8_t {
  ignored,       // nothing changed: wait for the next key without redrawing
  scrolled,      // another view of the same page
  topicChanged,  // the first view of another topic: the menu highlight moves too
  leave,         // Esc
};

// The navigation rules: changes the view of pages for a key and says what happened.
KeyEffect ActOnKey(ViewState& view, std::string_view pages, uint8_t scanCode);

// Composes up to twelve lines from nextLine into the panel and shows it; leaves nextLine on the
// first line not shown.
void RenderPage(InfoScreen& info);
// Draws the bar below the panel for a page longer than one view, or erases it.
void UpdateScrollIndicator(InfoScreen& info);
// Shows pages and acts on keys until Esc.
void MainLoop(InfoScreen& info);

}  // namespace vrk
