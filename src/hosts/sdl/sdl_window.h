#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "hosts/opened.h"
#include "machine/vga.h"

namespace hosts {

// The window that shows the emulated monitor: SDL's video, one window, its renderer and a 32-bit
// streaming texture that takes the 8-bit screen through the DAC. It is made hidden, so that
// whether SDL works is known at start, and is shown only while the display is in graphics mode.
class SdlWindow {
 public:
  static constexpr const char* Title = "Vorkel's info page";

  // scale 0 picks the largest that fits the usable desktop, at most 3.
  static Opened<SdlWindow> Open(uint32_t scale, bool fullscreen);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void Show();
  void Hide();
  void ToggleFullscreen();
  // Shown, and neither minimised nor hidden: drawing it would be seen.
  bool Visible() const;

  // Draws the screen through the DAC, centred on the border colour, and presents it.
  void Present(const machine::Vga& vga);

 private:
  void ApplyFullscreen();

  struct Parts {
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    bool fullscreen;
  };

 public:
  explicit SdlWindow(Parts parts);  // only Open makes the parts

 private:
  SDL_Window* window;
  SDL_Renderer* renderer;
  SDL_Texture* texture;
  bool fullscreen;
};

}  // namespace hosts
