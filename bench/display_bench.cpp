// The banked drawing against plain memset and memcpy of the same bytes into a flat frame: what
// the window moves and the per-step runs cost. Prints banked / flat for each pair at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "display/banked_screen.h"
#include "display/video_mode.h"
#include "support/test_pc.h"

namespace {

constexpr uint32_t PanelX = 100;
constexpr uint32_t PanelY = 225;
constexpr uint32_t PanelWidth = 539;
constexpr uint32_t PanelHeight = 205;
constexpr uint32_t ClearedBytes = 5 * 65536;

// The emulated PC in mode 0x101, as the program has it once it has started.
struct Display : vrk::test::TestPc {
  Display() : TestPc({.trace = false}) {
    if (vrk::SetupVideoMode(platform, tables) != vrk::Success) std::abort();
  }

  vrk::VideoTables tables;
  vrk::BankedScreen screen{platform, tables};
};

std::vector<uint8_t> Panel() {
  std::vector<uint8_t> panel(PanelWidth * PanelHeight);
  std::iota(panel.begin(), panel.end(), uint8_t{0});
  return panel;
}

void SetBytes(benchmark::State& state, uint64_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void FillBanked(benchmark::State& state) {
  Display display;
  uint8_t colour = 0;
  for (auto _ : state) display.screen.ScreenFill(0, 0, 640, 480, ++colour);
  SetBytes(state, 640 * 480);
}

void FillFlat(benchmark::State& state) {
  std::vector<uint8_t> frame(640 * 480);
  uint8_t colour = 0;
  for (auto _ : state) {
    std::memset(frame.data(), ++colour, frame.size());
    benchmark::ClobberMemory();
  }
  SetBytes(state, 640 * 480);
}

void PanelBanked(benchmark::State& state) {
  Display display;
  const std::vector<uint8_t> panel = Panel();
  for (auto _ : state) {
    display.screen.ScreenBlit(PanelX, PanelY, PanelWidth, PanelHeight, panel);
  }
  SetBytes(state, PanelWidth * PanelHeight);
}

// The same rectangle in a frame without a window: one memcpy per row. The width is hidden from
// the compiler, which would otherwise turn the copy of a known 539 bytes into a `rep movsq` that
// is more than twice as slow here as the library's memcpy that the banked copy calls.
void PanelFlat(benchmark::State& state) {
  std::vector<uint8_t> frame(640 * 480);
  const std::vector<uint8_t> panel = Panel();
  uint32_t width = PanelWidth;
  benchmark::DoNotOptimize(width);
  for (auto _ : state) {
    for (uint32_t row = 0; row < PanelHeight; ++row) {
      std::memcpy(&frame[(PanelY + row) * 640 + PanelX], &panel[row * width], width);
    }
    benchmark::ClobberMemory();
  }
  SetBytes(state, PanelWidth * PanelHeight);
}

void ClearBanked(benchmark::State& state) {
  Display display;
  for (auto _ : state) display.screen.ScreenClear();
  SetBytes(state, ClearedBytes);
}

void ClearFlat(benchmark::State& state) {
  std::vector<uint8_t> memory(ClearedBytes);
  for (auto _ : state) {
    std::memset(memory.data(), 0xFF, memory.size());
    benchmark::ClobberMemory();
  }
  SetBytes(state, ClearedBytes);
}

// The console report, followed by the banked time over the flat time of each pair. CPU time, as
// the machine is shared and the wall clock counts the time that other processes had the core.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.aggregate_name.empty() || run.aggregate_name == "median") {
        times[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nbanked / flat:\n");
    for (const char* name : {"ScreenFill", "ScreenBlit", "ScreenClear"}) {
      const std::string banked = std::string(name) + "/banked";
      const std::string flat = std::string(name) + "/flat";
      if (times.contains(banked) && times.contains(flat)) {
        std::printf("  %-12s %.2f\n", name, times[banked] / times[flat]);
      }
    }
  }

 private:
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("ScreenFill/banked", FillBanked);
  benchmark::RegisterBenchmark("ScreenFill/flat", FillFlat);
  benchmark::RegisterBenchmark("ScreenBlit/banked", PanelBanked);
  benchmark::RegisterBenchmark("ScreenBlit/flat", PanelFlat);
  benchmark::RegisterBenchmark("ScreenClear/banked", ClearBanked);
  benchmark::RegisterBenchmark("ScreenClear/flat", ClearFlat);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
