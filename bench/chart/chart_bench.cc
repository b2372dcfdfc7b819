// Measures pfchart on a .PRN file of 100,000 lines (or the number given by
// PF_CHART_LINES): opening it (reading, sorting, the moving averages, the
// first screen with them) and redrawing after a key with the averages on,
// against reading the same file alone in the same blocks. The screen is display memory on the
// headless back end; what the terminal back end then sends is the same for every program.
//
// The lines cover 1950 to 2049, the years a .PRN date can name, so a day
// has two or three lines; the prices walk up and down in eighths.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "chart/chart_frame.h"
#include "chart/chart_screen.h"
#include "chart/chart_view.h"
#include "chart/prn_date.h"
#include "chart/prn_reader.h"
#include "chart/stored_price.h"
#include "platform/headless_backend.h"
#include "tests/test_util.h"

namespace {

using namespace pf;

long lineCount() {
  const char* lines = std::getenv("PF_CHART_LINES");
  return lines && *lines ? std::atol(lines) : 100000;
}

std::string eighths(long value) {
  static const char* const kFractions[] = {"",     " 1/8", " 1/4", " 3/8",
                                           " 1/2", " 5/8", " 3/4", " 7/8"};
  return std::to_string(value / 8) + kFractions[value % 8];
}

std::string decimal(long value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.3f", value / 8.0);
  return text;
}

// The file as the export would write it.
std::string prnText(long lines) {
  const int first = chart::dayNumber({1950, 1, 1});
  const int days = chart::dayNumber({2049, 12, 31}) - first + 1;
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * 62);
  long price = 8 * 40;
  unsigned seed = 12345;
  for (long i = 0; i < lines; ++i) {
    seed = seed * 1103515245 + 12345;
    price = std::max(8L, price + static_cast<long>(seed >> 16) % 7 - 3);
    const chart::CalendarDate date = chart::dateOfDay(first + static_cast<int>(i * days / lines));
    char line[128];
    std::snprintf(line, sizeof line, "%02d%02d%02d    %-12s%-12s%-13s%-8s     \r\n",
                  date.year % 100, date.month, date.day, decimal(price - 4).c_str(),
                  decimal(price + 4).c_str(), eighths(price).c_str(),
                  (" " + std::to_string(seed % 100000)).c_str());
    text += line;
  }
  return text;
}

struct Fixture {
  testing::TestMachine machine;
  Fixture() { machine.dir.writeFile("BENCH.PRN", prnText(lineCount())); }
};

Fixture& fixture() {
  static Fixture instance;
  return instance;
}

void BM_ReadFileAlone(benchmark::State& state) {
  auto& files = fixture().machine.files;
  for (auto _ : state) {
    platform::FileHandle handle = 0;
    if (files.openForReading("BENCH.PRN", handle)) state.SkipWithError("cannot open");
    std::string block;
    long lines = 0;
    while (files.read(handle, 1 << 20, block) == platform::kNoError && !block.empty()) {
      for (char c : block) lines += c == '\n';
    }
    files.close(handle);
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_ReadFileAlone)->Unit(benchmark::kMillisecond);

void BM_OpenAndDraw(benchmark::State& state) {
  auto& machine = fixture().machine;
  for (auto _ : state) {
    chart::StoredPriceReader prices;
    chart::PrnSeries series;
    if (chart::readPrnFile(machine.files, "BENCH.PRN", prices, series)) state.SkipWithError("read");
    const chart::ChartView view(series.points.front().day, series.points.back().day,
                                chart::kPlotColumns);
    const chart::MovingAverages averages = chart::movingAverages(series);
    chart::ChartOptions options;
    options.averages = &averages;
    chart::drawChartScreen(machine.console, {"BENCH.PRN"}, series, &view, options);
    if (series.points.size() != static_cast<std::size_t>(lineCount()))
      state.SkipWithError("lines lost");
  }
}
BENCHMARK(BM_OpenAndDraw)->Unit(benchmark::kMillisecond);

// A key (the cursor a column) and the redraw after it, averages on, in the view that holds every
// line (the whole file at 365 days a column) and in one of a year at 5 days.
void BM_RedrawAfterKey(benchmark::State& state) {
  auto& machine = fixture().machine;
  chart::StoredPriceReader prices;
  chart::PrnSeries series;
  chart::readPrnFile(machine.files, "BENCH.PRN", prices, series);
  const chart::MovingAverages averages = chart::movingAverages(series);
  chart::ChartOptions options;
  options.averages = &averages;
  chart::ChartView view(series.points.front().day, series.points.back().day, chart::kPlotColumns);
  for (int i = 0; i < state.range(0); ++i) view.fewerDaysPerColumn();
  view.movePage(-1);
  bool right = true;
  for (auto _ : state) {
    if (!view.moveCursor(right ? 1 : -1)) view.moveCursor(right ? -1 : 1);
    right = !right;
    chart::drawChartScreen(machine.console, {"BENCH.PRN"}, series, &view, options);
  }
  state.SetLabel(std::to_string(view.daysPerColumn()) + " days a column");
}
BENCHMARK(BM_RedrawAfterKey)->Arg(0)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
