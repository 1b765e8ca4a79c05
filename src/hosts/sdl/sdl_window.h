#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/result.h"
#include "hosts/frames/frame_tracker.h"
#include "hosts/sdl/picture_fit.h"
#include "machine/vga.h"

namespace vrk::hosts {

// The window that shows the emulated monitor: SDL's video and one window, drawn through its
// window surface. The 8-bit screen goes through the DAC straight into the surface, scaled there,
// and only the rows that changed are drawn and sent to the display: no OpenGL, which on a machine
// without a graphics card costs more than the whole frame. The window is made hidden, so that
// whether SDL works is known at start, and is shown only while the display is in graphics mode.
class SdlWindow {
 public:
  static constexpr const char* Title = "Vorkel's info page";

  // scale 0 picks the largest that fits the usable desktop, at most 3.
  static Result<std::unique_ptr<SdlWindow>> Open(uint32_t scale, bool fullscreen);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void Show();
  void Hide();
  void ToggleFullscreen();
  // The title says that the window records to `file`; an empty name takes it back.
  void ShowRecording(const std::string& file);
  // Shown, and neither minimised nor hidden: drawing it would be seen.
  bool Visible() const;

  // Draws the rows of the screen through the DAC and shows them. The whole window, centred on
  // the border colour, when its size changed since the last frame.
  void Present(const machine::Vga& vga, ScreenRows rows);

  SdlWindow(SDL_Window* window, bool fullscreen);  // only Open makes the window

 private:
  void ApplyFullscreen();
  // Draws rows of the picture, fitted into the surface at `fit`; the rows of the surface drawn.
  ScreenRows DrawRows(SDL_Surface* surface, const machine::Vga& vga, ScreenRows rows);

  SDL_Window* window;
  bool fullscreen;
  // Where the last frame put the picture, and for each of its columns the screen's column.
  PictureRect fit;
  std::vector<uint32_t> sourceColumns;
};

}  // namespace vrk::hosts
