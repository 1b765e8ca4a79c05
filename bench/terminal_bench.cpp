// What one frame costs the terminal host in each drawing mode: libchafa turning the 640 x 480
// screen into cells or an iTerm2 image, the host's own kitty and sixel coders, and how many bytes
// the terminal is sent for it; and what finding the screen's text and placing it in the cells
// costs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/screen_text/screen_text.h"
#include "hosts/screen_text/text_recogniser.h"
#include "hosts/terminal/ansi_colour.h"
#include "hosts/terminal/chafa_renderer.h"
#include "hosts/terminal/colour_indexer.h"
#include "hosts/terminal/kitty_image.h"
#include "hosts/terminal/picture_layout.h"
#include "hosts/terminal/sixel_image.h"
#include "hosts/terminal/text_overlay.h"
#include "hosts/terminal/text_writer.h"
#include "support/font_watching_run.h"

namespace {

// Bands and blocks of many colours with sharp edges, like the logo and the framed panels.
std::vector<uint8_t> Picture() {
  std::vector<uint8_t> rgba(640 * 480 * 4);
  for (uint32_t y = 0; y < 480; ++y) {
    for (uint32_t x = 0; x < 640; ++x) {
      uint8_t* pixel = &rgba[(y * 640 + x) * 4];
      const uint32_t index = (x / 20 + y / 15) * 7 + ((x / 80 + y / 60) & 1) * 100;
      pixel[0] = static_cast<uint8_t>(index * 5);
      pixel[1] = static_cast<uint8_t>(index * 3);
      pixel[2] = static_cast<uint8_t>(255 - index);
      pixel[3] = 255;
    }
  }
  return rgba;
}

void Render(benchmark::State& state, vrk::hosts::TerminalMode mode, vrk::hosts::TerminalSize size) {
  const std::vector<uint8_t> rgba = Picture();
  vrk::hosts::ChafaRenderer renderer(mode, *vrk::hosts::LayOutPicture(mode, size));
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::string> rows = renderer.Render(rgba);
    bytes = 0;
    for (const std::string& row : rows) bytes += row.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK_CAPTURE(Render, truecolor_80x30, vrk::hosts::TerminalMode::truecolor, {80, 31, 0, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Render, truecolor_200x75, vrk::hosts::TerminalMode::truecolor, {200, 75, 0, 0})
    ->Unit(benchmark::kMillisecond);

// 256 colours: the cells in direct colours, then each colour the one of xterm's 256 that looks
// nearest, looked up once a frame.
void Render256(benchmark::State& state) {
  const std::vector<uint8_t> rgba = Picture();
  const vrk::hosts::TerminalMode mode = vrk::hosts::TerminalMode::colors256;
  vrk::hosts::ChafaRenderer renderer(mode, *vrk::hosts::LayOutPicture(mode, {80, 31, 0, 0}));
  size_t bytes = 0;
  for (auto _ : state) {
    vrk::hosts::ColourIndexer indexer(vrk::hosts::NearestXterm256);
    bytes = 0;
    for (const std::string& row : renderer.Render(rgba)) bytes += indexer.Index(row).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(Render256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Render, iterm2_640x480, vrk::hosts::TerminalMode::iterm2, {100, 40, 8, 16})
    ->Unit(benchmark::kMillisecond);

using vrk::test::RunWatchingTheFont;

// A palette of 256 distinct colours for the screen's indices.
vrk::hosts::Palette DistinctColours() {
  vrk::hosts::Palette colours{};
  for (uint32_t i = 0; i < colours.size(); ++i) {
    colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                  static_cast<uint8_t>(i * 7)};
  }
  return colours;
}

// The info page in the kitty and sixel modes, coded by the host itself: the whole screen, and
// the rows Down changes (the menu and the panel).
void KittyWhole(benchmark::State& state) {
  const std::vector<uint8_t> screen = RunWatchingTheFont({}).screen;
  const vrk::hosts::Palette colours = DistinctColours();
  size_t bytes = 0;
  for (auto _ : state) bytes = vrk::hosts::KittyImage::Place(screen, colours, 0).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(KittyWhole)->Unit(benchmark::kMillisecond);

void SixelWhole(benchmark::State& state) {
  const std::vector<uint8_t> screen = RunWatchingTheFont({}).screen;
  const vrk::hosts::Palette colours = DistinctColours();
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = vrk::hosts::SixelImage({screen, 640}, colours, {0, 480}).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SixelWhole)->Unit(benchmark::kMillisecond);

void SixelAfterAKey(benchmark::State& state) {
  const std::vector<uint8_t> screen = RunWatchingTheFont({"down"}).screen;
  const vrk::hosts::Palette colours = DistinctColours();
  const vrk::hosts::ScreenRows band = vrk::hosts::SixelBand({224, 434}, 16, 480);
  size_t bytes = 0;
  for (auto _ : state) bytes = vrk::hosts::SixelImage({screen, 640}, colours, band).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SixelAfterAKey)->Unit(benchmark::kMillisecond);

// The whole screen read afresh, as on the first frame.
void RecogniseWholeScreen(benchmark::State& state) {
  const vrk::test::FontWatchingRun viewer = RunWatchingTheFont({});
  const std::vector<uint8_t> blank(viewer.screen.size(), 0xFF);
  vrk::hosts::TextRecogniser recogniser(*viewer.font);
  size_t runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    recogniser.Recognise(blank);
    state.ResumeTiming();
    runs = recogniser.Recognise(viewer.screen).size();
  }
  state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(RecogniseWholeScreen)->Unit(benchmark::kMillisecond);

// Right and Left in turn: only the panel changed.
void RecogniseAfterAKey(benchmark::State& state) {
  const std::vector<uint8_t> views[] = {RunWatchingTheFont({}).screen,
                                        RunWatchingTheFont({"right"}).screen};
  vrk::hosts::TextRecogniser recogniser(*RunWatchingTheFont({}).font);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(recogniser.Recognise(views[++i % 2]).size());
}
BENCHMARK(RecogniseAfterAKey)->Unit(benchmark::kMillisecond);

// The recognised runs grouped by the regions they are drawn on, as every host's reader does.
void GroupTextOfAView(benchmark::State& state) {
  const vrk::test::FontWatchingRun viewer = RunWatchingTheFont({});
  vrk::hosts::TextRecogniser recogniser(*viewer.font);
  const std::vector<vrk::hosts::TextRun> runs = recogniser.Recognise(viewer.screen);
  for (auto _ : state) benchmark::DoNotOptimize(vrk::hosts::GroupText(viewer.screen, runs).size());
}
BENCHMARK(GroupTextOfAView)->Unit(benchmark::kMillisecond);

// The recognised text placed in the cells, with the text taken out of the picture.
void PlaceText(benchmark::State& state, vrk::hosts::TerminalSize size) {
  const vrk::test::FontWatchingRun viewer = RunWatchingTheFont({"right"});
  vrk::hosts::TextRecogniser recogniser(*viewer.font);
  const std::vector<vrk::hosts::TextRun> runs = recogniser.Recognise(viewer.screen);
  const vrk::hosts::PictureLayout layout =
      *vrk::hosts::LayOutPicture(vrk::hosts::TerminalMode::truecolor, size);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vrk::hosts::PlaceText(viewer.screen, runs, layout).text.size());
  }
}
BENCHMARK_CAPTURE(PlaceText, where_it_stands_80x30, vrk::hosts::TerminalSize{80, 30, 0, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlaceText, text_rows_80x24, vrk::hosts::TerminalSize{80, 24, 0, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
