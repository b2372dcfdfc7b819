#ifndef PF_CHART_CHART_SCREEN_H_
#define PF_CHART_CHART_SCREEN_H_

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_frame.h"
#include "chart/chart_view.h"
#include "chart/pixel_canvas.h"
#include "chart/prn_reader.h"
#include "console/console.h"

namespace pf::chart {

// The screen of the chart, rows and columns counted from 1:
//   row 1       the file, its place among the files, the dates in view
//               and the days a column, in bright white on blue
//   row 2       the legend: what each colour shows
//   rows 3-16   prices: the range of the two converted prices per column
//               in cyan, the stored price as a line in yellow, on black;
//               the moving averages and a second file as lines
//   rows 17-20  amounts as bars in green
//   rows 21-22  the date axis, the cursor's mark, and the labels
//   row 23      the keys, in yellow on blue (the suite's notice line)
//   row 24      the values of the cursor's column
//   row 25      the message line
// Labels of the price axis stand right-aligned in columns 1-9, the axis
// in column 10, and the chart's 70 columns in 11-80. The rows and columns
// below are those of the 80x25 screen; a larger page (ChartLayout) has
// its chart in columns 11 to the last, the rows it has more shared by the
// prices and the amounts, and the rows from the date axis down at its
// bottom.
inline constexpr int kTitleRow = 1;
inline constexpr int kLegendRow = 2;
inline constexpr int kPriceTopRow = 3;
inline constexpr int kPriceRows = 14;
inline constexpr int kAmountTopRow = 17;
inline constexpr int kAmountRows = 4;
inline constexpr int kDateAxisRow = 21;
inline constexpr int kDateLabelRow = 22;
inline constexpr int kNoticeRow = 23;
inline constexpr int kValuesRow = 24;
inline constexpr int kLabelWidth = 9;
inline constexpr int kAxisColumn = 10;
inline constexpr int kPlotColumn = 11;
inline constexpr int kPlotColumns = 70;
inline constexpr int kPriceTicks = 5;

// Where the parts of the chart go on a page of `columns` x `rows`.
struct ChartLayout {
  int columns = platform::kColumns;
  int rows = platform::kRows;

  int plotColumns() const { return columns - kPlotColumn + 1; }
  int amountRows() const { return kAmountRows + (rows - platform::kRows) / 5; }
  int priceRows() const { return rows - 7 - amountRows(); }
  int amountTopRow() const { return kPriceTopRow + priceRows(); }
  int dateAxisRow() const { return rows - 4; }
  int dateLabelRow() const { return rows - 3; }
  int noticeRow() const { return rows - 2; }
  int valuesRow() const { return rows - 1; }
  // About one label every three rows, at least kPriceTicks.
  int priceTicks() const { return std::max(kPriceTicks, priceRows() / 3); }
};

// The layout of the page on the console's display.
ChartLayout layoutOf(console::Console& console);

inline constexpr int kChartBackground = 0;
inline constexpr int kRangeColour = 3;
inline constexpr int kLineColour = 14;
inline constexpr int kAmountColour = 2;
inline constexpr int kAxisColour = 7;
inline constexpr int kGridColour = 8;
inline constexpr int kShortAverageColour = 12;
inline constexpr int kLongAverageColour = 13;
inline constexpr int kSecondColour = 15;
inline constexpr int kCursorColour = 15;

inline constexpr std::string_view kChartNotice =
    "\x1b\x1a PgUp PgDn Home End +-  A avg  L log  C compare  F T R dates  N P file  Esc";

// One entry of the legend: a sample of the colour and what it shows.
struct LegendEntry {
  std::string text;
  int colour;
};

// The legend of a chart drawn with `options`; `name` is the file's, and
// `secondName` the second file's.
std::vector<LegendEntry> legendOf(const ChartOptions& options, std::string_view name,
                                  std::string_view secondName);

// The price part of `frame` as pixels: per column the range from low to
// high, then the lines of the averages, of the second file and through
// the stored prices over it, each column joined to the one before by a
// vertical run. A column without a value breaks its line.
PixelCanvas priceCanvas(const ChartFrame& frame, int rows = kPriceRows);

// The amount bars of `frame`, scaled so that the largest fills the rows.
PixelCanvas amountCanvas(const ChartFrame& frame, int rows = kAmountRows);

// What the title row names.
struct ChartTitle {
  std::string fileName;
  int fileNumber = 1;  // 1-based
  int fileCount = 1;
  std::string secondName = {};  // the second file's, with ChartOptions::second
};

// Draws rows 1-24 for `series` seen through `view`; with no view (a file
// without readable lines) the axes stay empty.
void drawChartScreen(console::Console& console, const ChartTitle& title, const PrnSeries& series,
                     const ChartView* view, const ChartOptions& options = {});

// Row 24: the date and values of the cursor's column (the date of its
// last line, or its first day when it has none), each in at most 9
// columns; a value that would pass column `width` is left out whole.
std::string cursorValues(const ChartFrame& frame, const ChartView& view,
                         const ChartOptions& options, std::string_view secondName,
                         int width = platform::kColumns);

// Writes `text` at (row, column) in the colours given, cut at the last
// column of the page.
void writeAt(console::Console& console, int row, int column, std::string_view text, int foreground,
             int background);

}  // namespace pf::chart

#endif  // PF_CHART_CHART_SCREEN_H_
