// One redraw of the info screen after a key: the panel composed off-screen and copied through
// the banked display window. A 60 Hz frame lasts 16,667 us; the goal is under 1% of it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "display/video_mode.h"
#include "infoscreen/info_screen.h"
#include "infoscreen/screen_layout.h"
#include "infoscreen/topic_pages.h"
#include "resources/data_file.h"
#include "support/test_pc.h"

namespace {

using namespace vrk;

// The info screen in mode 0x101 with the default data file's font, as start-up leaves it.
struct Screen {
  Screen() {
    std::filesystem::current_path(VRK_BUILD_DIR);
    platform.AllocBounceBuffer();
    if (SetupVideoMode(platform, tables) != Success ||
        OpenDataFile(platform, dataFile) != Success || LoadFont(platform, dataFile) != Success) {
      throw std::runtime_error("no mode 0x101 or no " VRK_BUILD_DIR "/VRK.NFO");
    }
    info.view.topicCount = static_cast<uint8_t>(TopicTable[0]);
    info.view.nextLine = 1;
  }

  // The view state just before the view that keys lead to is drawn.
  ViewState Before(std::initializer_list<uint8_t> keys) {
    const ViewState start = info.view;
    RenderPage(info);
    for (const uint8_t key : keys) {
      ActOnKey(info.view, PageText, key);
      RenderPage(info);
    }
    const ViewState last = info.view;
    info.view = start;
    return last;
  }

  test::TestPc machine{{.trace = false}};
  Platform& platform = machine.platform;
  VideoTables tables;
  BankedScreen screen{platform, tables};
  Palette palette{};
  DataFile dataFile;
  std::vector<uint8_t> logo = std::vector<uint8_t>(LogoSize);
  std::vector<uint8_t> panel = std::vector<uint8_t>(PanelSize);
  Font font{platform.Linear(dataFile.fontAddress, FontSize).first<FontSize>()};
  InfoScreen info{platform,
                  screen,
                  palette,
                  font,
                  std::span(logo).first<LogoSize>(),
                  TextPanel(std::span(panel).first<PanelSize>(), font)};
};

// What a scroll key costs: RenderPage (reset, lines, PanelShow) and the indicator.
void BM_ScrollRedraw(benchmark::State& state) {
  Screen screen;
  // View B: the longest view, eleven printed lines.
  const ViewState before = screen.Before({RightKey});
  for (auto _ : state) {
    screen.info.view = before;
    RenderPage(screen.info);
    UpdateScrollIndicator(screen.info);
  }
}
BENCHMARK(BM_ScrollRedraw);

// What a topic key costs: the walk, the two menu boxes, RenderPage and the indicator.
void BM_TopicRedraw(benchmark::State& state) {
  Screen screen;
  const ViewState onA = screen.Before({});
  screen.info.view = onA;
  RenderPage(screen.info);
  const ViewState shownA = screen.info.view;
  for (auto _ : state) {
    screen.info.view = shownA;
    ActOnKey(screen.info.view, PageText, DownKey);
    MoveMenuHighlight(screen.info);
    RenderPage(screen.info);
    UpdateScrollIndicator(screen.info);
  }
}
BENCHMARK(BM_TopicRedraw);

// The copy alone: how the time of a redraw splits between composing and copying.
void BM_PanelShow(benchmark::State& state) {
  Screen screen;
  screen.info.panel.PanelReset();
  for (auto _ : state) screen.info.panel.PanelShow(screen.screen);
}
BENCHMARK(BM_PanelShow);

}  // namespace

BENCHMARK_MAIN();
