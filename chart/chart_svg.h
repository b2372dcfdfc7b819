#ifndef PF_CHART_CHART_SVG_H_
#define PF_CHART_CHART_SVG_H_

#include <string>
#include <string_view>

#include "chart/chart_view.h"
#include "chart/prn_reader.h"

namespace pf::chart {

// The chart of `series` seen through `view` as an SVG picture, drawn as
// the screen draws it (same columns, axes, labels and PC colours on
// black), but with the prices and amounts at full resolution: a column is
// 10 units wide, the price area 240 high and the amount area 64.
std::string chartSvg(std::string_view title, const PrnSeries& series, const ChartView& view);

}  // namespace pf::chart

#endif  // PF_CHART_CHART_SVG_H_
