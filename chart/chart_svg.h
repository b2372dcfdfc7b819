#ifndef PF_CHART_CHART_SVG_H_
#define PF_CHART_CHART_SVG_H_

#include <string>
#include <string_view>

#include "chart/chart_frame.h"
#include "chart/chart_view.h"
#include "chart/prn_reader.h"

namespace pf::chart {

// The size of a picture, in its units (pixels when shown at 100%).
struct SvgSize {
  int width = 800;
  int height = 400;
};
inline constexpr SvgSize kSmallestSvg{400, 240};
inline constexpr SvgSize kLargestSvg{8000, 4000};

// The columns a picture of `width` has room for: one every 10 units, less
// the room of the price labels.
int svgColumns(int width);

// The chart of `series` seen through `view` (of svgColumns(size.width)
// columns) as an SVG picture, drawn as the screen draws it (same columns,
// axes, labels, legend and PC colours on black), but with the prices and
// amounts at full resolution: a column is 10 units wide, and the price
// and amount areas share the height left by the title, the legend and
// the date labels four to one. `secondName` names options.second.
std::string chartSvg(std::string_view title, const PrnSeries& series, const ChartView& view,
                     const ChartOptions& options = {}, std::string_view secondName = "",
                     SvgSize size = {});

}  // namespace pf::chart

#endif  // PF_CHART_CHART_SVG_H_
