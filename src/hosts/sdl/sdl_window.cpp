#include "hosts/sdl/sdl_window.h"

#include <array>

#include "hosts/dac_colour.h"
#include "hosts/sdl/picture_fit.h"

namespace hosts {
namespace {

constexpr uint32_t DefaultMaxScale = 3;
constexpr int Width = machine::Vga::ScreenWidth;
constexpr int Height = machine::Vga::ScreenHeight;

uint32_t StartScale(uint32_t requested) {
  if (requested != 0) return requested;
  SDL_Rect usable{0, 0, Width, Height};
  SDL_GetDisplayUsableBounds(0, &usable);
  return FittingScale(usable.w, usable.h, DefaultMaxScale);
}

std::string Failed(const char* what) {
  return std::string(what) + ": " + SDL_GetError();
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
  // Vsync where the driver offers it; a renderer without it still works.
  if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC)) {
    return renderer;
  }
  return SDL_CreateRenderer(window, -1, 0);
}

// SDL falls back to drivers that draw into memory when there is no display; nobody would see
// those windows.
bool ShowsNothing(const char* driver) {
  return SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
}

}  // namespace

Opened<SdlWindow> SdlWindow::Open(uint32_t scale, bool fullscreen) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return {.error = Failed("cannot start SDL's video")};
  }
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    std::string error =
        std::string("SDL found no display, only its '") + SDL_GetCurrentVideoDriver() + "' driver";
    SDL_Quit();
    return {.error = std::move(error)};
  }
  const int factor = static_cast<int>(StartScale(scale));
  SDL_Window* window =
      SDL_CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width * factor,
                       Height * factor, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? CreateRenderer(window) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STREAMING, Width, Height)
                                  : nullptr;
  if (texture == nullptr) {
    std::string error = Failed("cannot open a window");
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return {.error = std::move(error)};
  }
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SDL_SetWindowMinimumSize(window, 4, 3);
  return {.object = std::make_unique<SdlWindow>(Parts{window, renderer, texture, fullscreen})};
}

SdlWindow::SdlWindow(Parts parts)
    : window(parts.window),
      renderer(parts.renderer),
      texture(parts.texture),
      fullscreen(parts.fullscreen) {}

SdlWindow::~SdlWindow() {
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

void SdlWindow::Show() {
  SDL_ShowWindow(window);
  if (fullscreen) ApplyFullscreen();
  SDL_RaiseWindow(window);
}

void SdlWindow::Hide() {
  SDL_HideWindow(window);
}

void SdlWindow::ToggleFullscreen() {
  fullscreen = !fullscreen;
  ApplyFullscreen();
}

void SdlWindow::ApplyFullscreen() {
  SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // The page has nothing to point at; over the whole screen the pointer would only be in the way.
  SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
}

bool SdlWindow::Visible() const {
  return (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void SdlWindow::Present(const machine::Vga& vga) {
  const std::array<uint8_t, 768>& dac = vga.Dac();
  std::array<uint32_t, 256> colours;  // the DAC as texture pixels
  for (size_t i = 0; i < colours.size(); ++i) {
    colours[i] = 0xFF000000u | uint32_t{WidenDac(dac[i * 3])} << 16 |
                 uint32_t{WidenDac(dac[i * 3 + 1])} << 8 | WidenDac(dac[i * 3 + 2]);
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
    const uint8_t* source = vga.Screen().data();
    for (int y = 0; y < Height; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
      for (int x = 0; x < Width; ++x) row[x] = colours[*source++];
    }
    SDL_UnlockTexture(texture);
  }

  const size_t border = size_t{vga.Border()} * 3;
  SDL_SetRenderDrawColor(renderer, WidenDac(dac[border]), WidenDac(dac[border + 1]),
                         WidenDac(dac[border + 2]), 0xFF);
  SDL_RenderClear(renderer);
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  const PictureRect fit = FitPicture(outputWidth, outputHeight);
  const SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
  SDL_RenderCopy(renderer, texture, nullptr, &target);
  SDL_RenderPresent(renderer);
}

}  // namespace hosts
