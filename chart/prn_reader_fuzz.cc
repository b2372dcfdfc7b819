// Feeds arbitrary bytes to the .PRN reader as a file's contents, split into
// two blocks at a place the first byte chooses, and checks what the chart relies on:
// points in date order, within the pivot's years, and the counts adding up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chart/chart_frame.h"
#include "chart/chart_view.h"
#include "chart/prn_date.h"
#include "chart/prn_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pf::chart;
  static StoredPriceReader prices;
  if (size == 0) return 0;
  // The first byte chooses where the file's contents split into blocks.
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = data[0] % size;
  PrnSeriesBuilder builder(prices);
  builder.add(input.substr(0, split));
  builder.add(input.substr(split));
  const PrnSeries series = builder.finish();
  const int first = dayNumber({1950, 1, 1});
  const int last = dayNumber({2049, 12, 31});
  for (std::size_t i = 0; i < series.points.size(); ++i) {
    const PrnPoint& point = series.points[i];
    if (point.day < first || point.day > last) std::abort();
    if (i > 0 && series.points[i - 1].day > point.day) std::abort();
  }
  if (series.points.size() > size / kPrnLineWidth) std::abort();
  if (!series.points.empty()) {
    // The columns of any view of what was read stay within the view.
    ChartView view(series.points.front().day, series.points.back().day, 70);
    view.fewerDaysPerColumn();
    const ChartFrame frame = chartFrame(series, view, 30, 5);
    if (frame.columns.size() != 70) std::abort();
  }
  return 0;
}
