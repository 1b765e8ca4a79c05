/*
 * Pages the topic texts through the panel. The text is one string of NUL-ended lines, with
 * PageMark opening each topic's page. The view keeps byte offsets into it: viewStart, where the
 * view begins, and nextLine, where RenderPage reads next and where it stops after drawing. Key
 * handlers move these offsets and the scrolled flag, RenderPage draws and sets moreBelow, and the
 * handlers depend on nextLine as the last render left it.
 */
#include "infoscreen/topic_pages.h"

#include "infoscreen/screen_layout.h"

namespace vrk {
namespace {

constexpr uint32_t FirstRow = 4;
constexpr uint32_t PrintedLineRows = 17;
constexpr uint32_t EmptyLineRows = 16;
constexpr uint32_t LineX = 10;

bool Down(ViewState& view, std::string_view pages) {
  // There is no topic after the last.
  if (view.currentTopic >= view.topicCount) return false;
  view.scrolled = false;
  ++view.currentTopic;
  uint32_t p = view.nextLine;
  // A page that did not fit is skipped up to the next mark. When it all fit, the last render
  // already left nextLine on that mark.
  if (view.moreBelow) {
    while (pages[p] != PageMark) ++p;
  }
  view.viewStart = p;
  view.nextLine = p + 1;
  return true;
}

bool Right(ViewState& view, std::string_view pages) {
  // Scrolls only when the last view was full and lines follow. The new view begins at the first
  // line not shown.
  if (!view.moreBelow || pages[view.nextLine] == PageMark) return false;
  view.scrolled = true;
  view.viewStart = view.nextLine;
  return true;
}

// Back to the NUL that ends the line 13 lines up, so that the view starts 12 lines earlier, or to
// the page's opening mark.
bool Left(ViewState& view, std::string_view pages) {
  if (!view.moreBelow || pages[view.viewStart] == PageMark) return false;
  uint32_t p = view.viewStart;
  uint32_t count = 0;
  while (true) {
    // Reaching the mark means this is the page's first view again, so the view is no longer
    // scrolled.
    if (pages[p] == PageMark) {
      view.scrolled = false;
      break;
    }
    // Stopping on a NUL makes nextLine, one byte on, the start of a line.
    if (pages[p] == '\0' && ++count == LinesPerView + 1) break;
    --p;
  }
  view.viewStart = p;
  view.nextLine = p + 1;
  return true;
}

// Back to the previous page's opening mark: the first mark met when the view is the page's first,
// the second when the view starts inside the page.
bool Up(ViewState& view, std::string_view pages) {
  if (view.currentTopic == 1) return false;
  --view.currentTopic;
  // From a scrolled view, the walk back meets this page's own mark first, so two marks are needed.
  uint32_t marks = view.scrolled ? 2 : 1;
  // The walk starts one byte back because an unscrolled viewStart is the page's own mark.
  uint32_t p = view.viewStart - 1;
  while (pages[p] != PageMark || --marks > 0) --p;
  view.scrolled = false;
  view.viewStart = p;
  view.nextLine = p + 1;
  return true;
}

}  // namespace

// A handler that changes nothing makes the key ignored, so MainLoop keeps polling without drawing
// again.
KeyEffect ActOnKey(ViewState& view, std::string_view pages, uint8_t scanCode) {
  switch (scanCode) {
    case EscKey:
      return KeyEffect::leave;
    case DownKey:
      return Down(view, pages) ? KeyEffect::topicChanged : KeyEffect::ignored;
    case RightKey:
      return Right(view, pages) ? KeyEffect::scrolled : KeyEffect::ignored;
    case LeftKey:
      return Left(view, pages) ? KeyEffect::scrolled : KeyEffect::ignored;
    case UpKey:
      return Up(view, pages) ? KeyEffect::topicChanged : KeyEffect::ignored;
    default:
      return KeyEffect::ignored;
  }
}

void RenderPage(InfoScreen& info) {
  ViewState& view = info.view;
  TextPanel& panel = info.panel;
  const std::string_view pages = info.pageText;
  panel.PanelReset();
  // moreBelow is kept while scrolled. It is cleared on a page's first view and set again below
  // only when more lines follow.
  if (!view.scrolled) view.moreBelow = false;
  uint32_t p = view.nextLine;
  uint32_t row = FirstRow;
  uint32_t slot = 0;
  for (; slot < LinesPerView && pages[p] != PageMark; ++slot) {
    const std::string_view line = pages.substr(p, pages.find('\0', p) - p);
    if (line.empty()) {
      row += EmptyLineRows;
    } else {
      panel.PanelText(LineX + 2, row + 2, line, ShadowColour);
      panel.PanelText(LineX, row + 1, line, TextColour);
      row += PrintedLineRows;
    }
    // The one added skips the line's NUL.
    p += static_cast<uint32_t>(line.size()) + 1;
  }
  // A full view with lines still left sets moreBelow, which Right needs.
  if (slot == LinesPerView && pages[p] != PageMark) view.moreBelow = true;
  view.nextLine = p;
  panel.PanelShow(info.screen);
}

void UpdateScrollIndicator(InfoScreen& info) {
  ViewState& view = info.view;
  BankedScreen& screen = info.screen;
  if (!view.moreBelow) {
    // With nothing below, the strip is cleared. The three nested fills are drawn only once while
    // it shows, as indicatorShown tracks.
    screen.ScreenFill(102, 436, 535, 6, ScreenBackground);
    view.indicatorShown = false;
  } else if (!view.indicatorShown) {
    // Each fill is one pixel smaller on every side: a TextColour outline, a ShadowColour ring,
    // then a PanelBackground core.
    screen.ScreenFill(102, 436, 535, 6, TextColour);
    screen.ScreenFill(103, 437, 533, 4, ShadowColour);
    screen.ScreenFill(104, 438, 531, 2, PanelBackground);
    view.indicatorShown = true;
  }
}

void MainLoop(InfoScreen& info) {
  while (true) {
    RenderPage(info);
    UpdateScrollIndicator(info);
    KeyEffect effect = KeyEffect::ignored;
    // Ignored keys keep the loop waiting, with no redraw.
    while (effect == KeyEffect::ignored) {
      do {
        PollKey(info.platform, info.keys);
      } while (!info.keys.keyReady);
      effect = ActOnKey(info.view, info.pageText, info.keys.scanCode);
    }
    if (effect == KeyEffect::leave) return;
    // ActOnKey has already changed currentTopic, so the highlight moves before the next render.
    if (effect == KeyEffect::topicChanged) MoveMenuHighlight(info);
  }
}

}  // namespace vrk
