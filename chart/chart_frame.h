#ifndef PF_CHART_CHART_FRAME_H_
#define PF_CHART_CHART_FRAME_H_

#include <optional>
#include <string>
#include <vector>

#include "chart/chart_scale.h"
#include "chart/chart_view.h"
#include "chart/prn_reader.h"

namespace pf::chart {

// What one column of the chart shows, from the lines whose dates fall in
// it. A value that no line gives is NaN.
struct ChartColumn {
  double low;         // least of both converted prices
  double high;        // greatest of them
  double stored;      // the stored price of the column's last line that has one
  double amount;      // the sum of the amounts
  int day;            // the date of the column's last line; kNoDay without one
  double average50;   // the moving averages at the line of `stored`
  double average200;  // (with ChartOptions::averages)
  double second;      // the stored price of the second file (ChartOptions::second)
};

inline constexpr int kNoDay = -2147483647 - 1;

// The moving averages of a series' stored prices: for each point with a
// stored price, the mean of the stored prices of it and the points before
// it, over the last 50 and the last 200 of them that have one; NaN for a
// point without a stored price or with fewer before it.
struct MovingAverages {
  std::vector<double> fifty;
  std::vector<double> twoHundred;
};
inline constexpr int kShortAverage = 50;
inline constexpr int kLongAverage = 200;
MovingAverages movingAverages(const PrnSeries& series);

// What the chart draws beside the series.
struct ChartOptions {
  const MovingAverages* averages = nullptr;  // the series', drawn when given
  bool logarithmic = false;                  // equal ratios, equal heights
  // A second file drawn with the first; both are then percent changes
  // from the first stored price in view.
  const PrnSeries* second = nullptr;
};

struct DateLabel {
  int column;  // 0-based column where the period begins
  std::string text;
};

// Everything both the terminal and the SVG picture draw for one view:
// the columns, the price axis for the prices in view and the largest
// amount in view, and the labels of the date axis. With a second file,
// `prices` is in percent of the first stored price of the series in view
// and `secondPrices` the same axis in percent of the second file's.
struct ChartFrame {
  std::vector<ChartColumn> columns;
  PriceScale prices;
  PriceScale secondPrices;
  int percentFrom = kNoDay;  // the day of the base of the percents
  double largestAmount = 0;
  std::vector<DateLabel> dateLabels;
  bool anyPrice = false;
};

// The view of `series` (points in date order) over `columns` columns,
// from `from` to `to` (kNoDay: from its first line, to its last) with
// `daysPerColumn` (0: the fewest that show all of them); none when no
// line falls between the two.
std::optional<ChartView> viewOfDates(const PrnSeries& series, int from, int to, int columns,
                                     int daysPerColumn = 0);

// The columns of `view` over `series` (whose points are in date order),
// with the averages when given.
std::vector<ChartColumn> chartColumns(const PrnSeries& series, const ChartView& view,
                                      const MovingAverages* averages = nullptr);

// The labels of the date axis: years when a column stands for 30 days or
// more ("1989"), months from 3 days ("Mar", a January by its year), else
// the 1st, 8th, 15th and 22nd of each month ("15", a 1st by its month).
// A label starts at the column holding the period's first day. Years are
// placed first, then the others from the left; a label that would touch
// one already placed or run past the last column is left out.
std::vector<DateLabel> dateLabels(const ChartView& view);

// The frame of `view`, with the price axis spread over `pricePixels`
// pixels and about `priceTicks` labelled values. The axis spans every
// value drawn: ranges, stored prices, the averages and the second file.
ChartFrame chartFrame(const PrnSeries& series, const ChartView& view, int pricePixels,
                      int priceTicks, const ChartOptions& options = {});

}  // namespace pf::chart

#endif  // PF_CHART_CHART_FRAME_H_
