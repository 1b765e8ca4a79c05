#include "hosts/terminal/chafa_renderer.h"

#include <array>
#include <cstring>
#include <string_view>

#include "machine/vga.h"

namespace vrk::hosts {
namespace {

constexpr gfloat SymbolWorkFactor = 0.2F;

ChafaPixelMode PixelMode(TerminalMode mode) {
  return mode == TerminalMode::iterm2 ? CHAFA_PIXEL_MODE_ITERM2 : CHAFA_PIXEL_MODE_SYMBOLS;
}

// The sequences of the terminal named by the environment, completed with chafa's fallbacks: a
// mode forced on the command line needs its sequences even where the environment does not know
// them.
ChafaTermInfo* OutputSequences() {
  ChafaTermDb* db = chafa_term_db_get_default();
  gchar** environment = g_get_environ();
  ChafaTermInfo* info = chafa_term_db_detect(db, environment);
  g_strfreev(environment);
  ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(db);
  chafa_term_info_supplement(info, fallback);
  chafa_term_info_unref(fallback);
  return info;
}

std::vector<std::string> SplitRows(std::string_view text) {
  std::vector<std::string> rows;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    rows.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

}  // namespace

ChafaRenderer::ChafaRenderer(TerminalMode mode, const PictureLayout& layout)
    : symbols(PixelMode(mode) == CHAFA_PIXEL_MODE_SYMBOLS), termInfo(OutputSequences()) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_pixel_mode(config, PixelMode(mode));
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_geometry(config, static_cast<gint>(layout.columns),
                                   static_cast<gint>(layout.rows));
  if (!symbols) {
    chafa_canvas_config_set_cell_geometry(config, static_cast<gint>(layout.cellWidth),
                                          static_cast<gint>(layout.cellHeight));
  }
  // Less searching for the best symbol of each cell: a frame of a large terminal then takes a
  // quarter of the time, so that a fade shows most of its steps, and looks nearly the same.
  chafa_canvas_config_set_work_factor(config, SymbolWorkFactor);
  canvas.reset(chafa_canvas_new(config));
  chafa_canvas_config_unref(config);
}

std::vector<std::string> ChafaRenderer::Render(std::span<const uint8_t> rgba) {
  constexpr gint Width = ScreenWidth;
  const auto height = static_cast<gint>(rgba.size() / (Width * 4));
  chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), Width,
                               height, Width * 4);
  GString* printed = chafa_canvas_print(canvas.get(), termInfo.get());
  const std::string_view text(printed->str, printed->len);
  std::vector<std::string> rows =
      symbols ? SplitRows(text) : std::vector<std::string>{std::string(text)};
  g_string_free(printed, TRUE);
  return rows;
}

std::vector<uint8_t> ToRgba(std::span<const uint8_t> screen, const Palette& colours) {
  std::array<std::array<uint8_t, 4>, DacEntries> pixels;
  for (size_t i = 0; i < colours.size(); ++i) {
    pixels[i] = {colours[i][0], colours[i][1], colours[i][2], 0xFF};
  }
  std::vector<uint8_t> rgba(screen.size() * 4);
  for (size_t i = 0; i < screen.size(); ++i) std::memcpy(&rgba[i * 4], pixels[screen[i]].data(), 4);
  return rgba;
}

}  // namespace vrk::hosts
