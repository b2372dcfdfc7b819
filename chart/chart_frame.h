#ifndef PF_CHART_CHART_FRAME_H_
#define PF_CHART_CHART_FRAME_H_

#include <string>
#include <vector>

#include "chart/chart_scale.h"
#include "chart/chart_view.h"
#include "chart/prn_reader.h"

namespace pf::chart {

// What one column of the chart shows, from the lines whose dates fall in
// it. A value that no line gives is NaN.
struct ChartColumn {
  double low;     // least of both converted prices
  double high;    // greatest of them
  double stored;  // the stored price of the column's last line that has one
  double amount;  // the sum of the amounts
};

struct DateLabel {
  int column;  // 0-based column where the period begins
  std::string text;
};

// Everything both the terminal and the SVG picture draw for one view:
// the columns, the price axis for the prices in view and the largest
// amount in view, and the labels of the date axis.
struct ChartFrame {
  std::vector<ChartColumn> columns;
  PriceScale prices;
  double largestAmount = 0;
  std::vector<DateLabel> dateLabels;
  bool anyPrice = false;
};

// The columns of `view` over `series` (whose points are in date order).
std::vector<ChartColumn> chartColumns(const PrnSeries& series, const ChartView& view);

// The labels of the date axis: years when a column stands for 30 days or
// more ("1989"), months from 3 days ("Mar", a January by its year), else
// the 1st, 8th, 15th and 22nd of each month ("15", a 1st by its month).
// A label starts at the column holding the period's first day. Years are
// placed first, then the others from the left; a label that would touch
// one already placed or run past the last column is left out.
std::vector<DateLabel> dateLabels(const ChartView& view);

// The frame of `view`, with the price axis spread over `pricePixels`
// pixels and about `priceTicks` labelled values.
ChartFrame chartFrame(const PrnSeries& series, const ChartView& view, int pricePixels,
                      int priceTicks);

}  // namespace pf::chart

#endif  // PF_CHART_CHART_FRAME_H_
