/*
 * Owns the SDL window and draws the VGA screen straight into its surface, without a renderer. Open
 * starts SDL's video, refuses drivers that show nothing and surfaces that are not 32-bit, and
 * creates the window hidden; the destructor destroys the window and quits SDL. Present fits the
 * picture to the surface and fills the border when it redraws everything. DrawRows then scales the
 * changed screen rows through a column lookup, and Present updates only the picture rows that were
 * drawn.
 */
#include "hosts/sdl/sdl_window.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "hosts/frames/dac_colour.h"

namespace vrk::hosts {
namespace {

constexpr uint32_t DefaultMaxScale = 3;
constexpr int Width = ScreenWidth;
constexpr int Height = ScreenHeight;
constexpr uint32_t Columns = ScreenWidth;
constexpr uint32_t Rows = ScreenHeight;

uint32_t StartScale(uint32_t requested) {
  if (requested != 0) return requested;
  SDL_Rect usable{0, 0, Width, Height};
  SDL_GetDisplayUsableBounds(0, &usable);
  // A requested scale of 0 takes the largest scale, up to 3, that fits display 0's usable area.
  return FittingScale(usable.w, usable.h, DefaultMaxScale);
}

Error Failed(const char* what) {
  return {std::string(what) + ": " + SDL_GetError()};
}

// SDL falls back to drivers that draw into memory when there is no display; nobody would see
// those windows.
bool ShowsNothing(const char* driver) {
  return SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
}

}  // namespace

Result<std::unique_ptr<SdlWindow>> SdlWindow::Open(uint32_t scale, bool fullscreen) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Failed("cannot start SDL's video");
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    Error error{std::string("SDL found no display, only its '") + SDL_GetCurrentVideoDriver() +
                "' driver"};
    // Each failure after SDL_InitSubSystem quits SDL again, so a failed Open leaves SDL stopped.
    SDL_Quit();
    return error;
  }
  // X11 shows a window surface from memory it shares with the X server; unless told otherwise,
  // SDL puts an OpenGL texture in between.
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  const int factor = static_cast<int>(StartScale(scale));
  SDL_Window* window =
      SDL_CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width * factor,
                       Height * factor, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  // Drawing goes straight into the window surface, so a window without one counts as a failure.
  const SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  std::optional<Error> error;
  if (surface == nullptr) {
    error = Failed("cannot open a window");
  } else if (surface->format->BytesPerPixel != sizeof(uint32_t)) {
    error = Error{"the display has " + std::to_string(surface->format->BitsPerPixel) +
                  "-bit pixels; the window needs 32-bit ones"};
  }
  if (error) {
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return *error;
  }
  // A 4 x 3 minimum keeps FitPicture's 4:3 steps at one or more.
  SDL_SetWindowMinimumSize(window, 4, 3);
  return std::make_unique<SdlWindow>(window, fullscreen);
}

SdlWindow::SdlWindow(SDL_Window* window, bool fullscreen)
    : window(window), fullscreen(fullscreen) {}

SdlWindow::~SdlWindow() {
  SDL_DestroyWindow(window);
  SDL_Quit();
}

void SdlWindow::Show() {
  SDL_ShowWindow(window);
  // Fullscreen is applied only once the window is shown.
  if (fullscreen) ApplyFullscreen();
  SDL_RaiseWindow(window);
}

void SdlWindow::Hide() {
  SDL_HideWindow(window);
}

void SdlWindow::ShowRecording(const std::string& file) {
  const std::string title = file.empty() ? Title : std::string(Title) + " - recording " + file;
  SDL_SetWindowTitle(window, title.c_str());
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
  // A minimised window counts as not visible, so the host draws no frames into it.
  return (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void SdlWindow::Present(const machine::Vga& vga, ScreenRows rows) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  // A surface that cannot be locked skips this frame.
  if (surface == nullptr || (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)) return;
  const PictureRect now = FitPicture(surface->w, surface->h);
  // A changed fit, or rows covering the whole screen, redraw everything, border included.
  const bool whole = now != fit || (rows.first == 0 && rows.end == Rows);
  if (now != fit) {
    fit = now;
    sourceColumns.resize(static_cast<size_t>(fit.width));
    for (size_t x = 0; x < sourceColumns.size(); ++x) {
      // Each picture column shows a screen column rounded down: at width 1280, x 3 shows column 3
      // * 640 / 1280 = 1.
      sourceColumns[x] = static_cast<uint32_t>(x * Columns / sourceColumns.size());
    }
  }
  if (whole) {
    const Rgb border = DacColour(vga.Dac(), vga.Border());
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, border[0], border[1], border[2]));
    rows = {};
  }
  const ScreenRows drawn = DrawRows(surface, vga, rows);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (whole) {
    // A whole redraw updates the full surface, since the border was filled too.
    SDL_UpdateWindowSurface(window);
  } else if (drawn.end > drawn.first) {
    // Only the picture rows drawn are updated: screen rows 10 to 20 at height 960 update picture
    // rows 20 to 40 below fit.y.
    const SDL_Rect changed{fit.x, fit.y + static_cast<int>(drawn.first), fit.width,
                           static_cast<int>(drawn.end - drawn.first)};
    SDL_UpdateWindowSurfaceRects(window, &changed, 1);
  }
}

ScreenRows SdlWindow::DrawRows(SDL_Surface* surface, const machine::Vga& vga, ScreenRows rows) {
  const Palette palette = DacPalette(vga.Dac());
  // The 256 DAC colours are mapped to surface pixels once per frame rather than once per pixel.
  std::array<uint32_t, DacEntries> colours;  // the DAC as the surface's pixels
  std::transform(palette.begin(), palette.end(), colours.begin(), [surface](const Rgb& colour) {
    return SDL_MapRGB(surface->format, colour[0], colour[1], colour[2]);
  });
  // The picture's rows that show the screen's rows: picture row y shows screen row y * Rows /
  // height.
  const auto height = static_cast<uint32_t>(fit.height);
  // Rounding up picks the picture rows whose source row falls in rows: at height 720, screen rows
  // 1 to 2 give picture rows 2 to 3, and row 2 shows screen row 2 * 480 / 720 = 1.
  const ScreenRows drawn{(rows.first * height + Rows - 1) / Rows,
                         (rows.end * height + Rows - 1) / Rows};
  const uint8_t* const screen = vga.Screen().data();
  const size_t rowBytes = sourceColumns.size() * sizeof(uint32_t);
  uint8_t* const picture = static_cast<uint8_t*>(surface->pixels) +
                           static_cast<ptrdiff_t>(fit.y) * surface->pitch +
                           static_cast<ptrdiff_t>(fit.x) * sizeof(uint32_t);
  for (uint32_t y = drawn.first; y < drawn.end; ++y) {
    uint8_t* const row = picture + static_cast<ptrdiff_t>(y) * surface->pitch;
    const uint32_t source = y * Rows / height;
    // Only inside the drawn range: the first row always reads the screen, since the row above it
    // may still hold an older picture.
    if (y > drawn.first && (y - 1) * Rows / height == source) {
      std::memcpy(row, row - surface->pitch, rowBytes);  // a scaled-up row: the one above again
      continue;
    }
    const uint8_t* const line = screen + size_t{source} * Columns;
    uint32_t* const pixels = reinterpret_cast<uint32_t*>(row);
    for (size_t x = 0; x < sourceColumns.size(); ++x) pixels[x] = colours[line[sourceColumns[x]]];
  }
  return drawn;
}

}  // namespace vrk::hosts
