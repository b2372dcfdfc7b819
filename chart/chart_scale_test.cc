#include "chart/chart_scale.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/chart_frame.h"
#include "chart/chart_view.h"
#include "chart/prn_date.h"

namespace pf::chart {
namespace {

TEST(ChartScale, PricesToPixels) {
  const PriceScale scale = priceScaleFor(10, 20, 30, 5);
  EXPECT_EQ(scale.step, 2);
  EXPECT_EQ(scale.pixelOf(10), 0);
  EXPECT_EQ(scale.pixelOf(15), 15);
  EXPECT_EQ(scale.pixelOf(15 - 1e-9), 14);
  EXPECT_EQ(scale.pixelOf(20), 29);  // the top value stays on the top pixel
  EXPECT_EQ(scale.pixelOf(-5), 0);
  EXPECT_EQ(scale.pixelOf(NAN), 0);
  EXPECT_EQ(scale.ticks(), (std::vector<double>{10, 12, 14, 16, 18, 20}));
  EXPECT_EQ(scale.label(12), "12");
  // The values fill the axis; labels only at whole steps inside it.
  const PriceScale tight = priceScaleFor(29.125, 43.5, 30, 5);
  EXPECT_EQ(tight.low, 29.125);
  EXPECT_EQ(tight.high, 43.5);
  EXPECT_EQ(tight.step, 2.5);
  EXPECT_EQ(tight.ticks(), (std::vector<double>{30, 32.5, 35, 37.5, 40, 42.5}));
  EXPECT_EQ(tight.label(32.5), "32.5");
  const PriceScale fine = priceScaleFor(1, 1.2, 30, 5);
  EXPECT_EQ(fine.step, 0.05);
  EXPECT_EQ(fine.label(1.05), "1.05");
}

// Equal ratios take equal heights, labelled at powers of ten or at 1, 2
// and 5 times them; a percent axis counts from its base.
TEST(ChartScale, LogarithmicAndPercentAxes) {
  const PriceScale log = priceScaleFor(1, 100, 28, 5, true);
  EXPECT_EQ(log.pixelOf(10), 14);
  EXPECT_EQ(log.pixelOf(100), 27);
  EXPECT_EQ(log.pixelOf(0), 0);  // no logarithm: the bottom
  EXPECT_EQ(log.ticks(), (std::vector<double>{1, 10, 100}));
  EXPECT_EQ(priceScaleFor(2, 30, 28, 5, true).ticks(), (std::vector<double>{2, 5, 10, 20}));
  EXPECT_EQ(priceScaleFor(0.5, 0.8, 28, 5, true).label(0.6), "0.6");
  // Too short for three of those: the linear steps, placed by ratio.
  const PriceScale shortLog = priceScaleFor(20, 31, 28, 5, true);
  EXPECT_EQ(shortLog.ticks(), (std::vector<double>{20, 22, 24, 26, 28, 30}));
  EXPECT_EQ(shortLog.pixelOf(26), 16);

  const PriceScale percent = priceScaleFor(-50, 100, 28, 5, false, 20);
  EXPECT_EQ(percent.shown(30), 50);
  EXPECT_EQ(percent.shown(10), -50);
  EXPECT_EQ(percent.label(50), "50%");
  EXPECT_EQ(percent.pixelOf(percent.shown(10)), 0);
  // On a logarithmic percent axis a halving and a doubling are as high.
  const PriceScale both = priceScaleFor(-50, 100, 28, 5, true, 20);
  EXPECT_EQ(both.pixelOfPrice(20), 14);
  EXPECT_EQ(both.ticks(), (std::vector<double>{-50, 0, 100}));
}

TEST(ChartScale, OneValueGetsABandAroundIt) {
  const PriceScale scale = priceScaleFor(12.375, 12.375, 30, 5);
  EXPECT_LT(scale.low, 12.375);
  EXPECT_GT(scale.high, 12.375);
  const PriceScale zero = priceScaleFor(0, 0, 30, 5);
  EXPECT_LT(zero.low, zero.high);
}

TEST(ChartScale, AmountBars) {
  EXPECT_EQ(barPixels(100, 100, 8), 8);
  EXPECT_EQ(barPixels(50, 100, 8), 4);
  EXPECT_EQ(barPixels(1, 1e9, 8), 1);  // anything above zero shows
  EXPECT_EQ(barPixels(0, 100, 8), 0);
  EXPECT_EQ(barPixels(-5, 100, 8), 0);
  EXPECT_EQ(barPixels(NAN, 100, 8), 0);
  EXPECT_EQ(compactNumber(1500, 9), "1500");
  EXPECT_EQ(compactNumber(12345678901.0, 9), "12.3G");
  EXPECT_EQ(compactNumber(123456, 5), "123K");
}

TEST(ChartScale, AmountsInReadableUnits) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {12696200, "12.7M"}, {-12696200, "-12.7M"}, {1500, "1500"},   {9999, "9999"},
      {10000, "10.0K"},    {123456, "123K"},      {999999, "1.0M"}, {2.5e9, "2.5G"},
      {4.2e13, "42.0T"},   {9.99e99, "1.0E100"},  {0.25, "0"},      {-2.5e20, "-2.5E20"},
  };
  for (const auto& c : cases) EXPECT_EQ(readableAmount(c.value, 9), c.text) << c.value;
  for (double value = 1; value < 1e300; value *= 97.3) {
    for (std::size_t width = 5; width <= 9; ++width) {
      EXPECT_LE(readableAmount(value, width).size(), width) << value;
      EXPECT_LE(readableAmount(-value, width).size(), width) << -value;
    }
  }
}

// However large the value, the text keeps within its width.
TEST(ChartScale, CompactNumbersNeverExceedTheirWidth) {
  struct Case {
    double value;
    std::size_t width;
    const char* text;
  } cases[] = {
      {9.99e99, 9, "1.0E100"}, {9.99e99, 5, "1E100"}, {-2.5e20, 9, "-2.5E20"},
      {1.2e22, 9, "1.2E22"},   {1.7e308, 4, "####"},  {-123456789, 9, "-123.5M"},
  };
  for (const auto& c : cases) EXPECT_EQ(compactNumber(c.value, c.width), c.text) << c.value;
  for (double value = 1; value < 1e300; value *= 97.3) {
    for (std::size_t width = 5; width <= 12; ++width) {
      EXPECT_LE(compactNumber(value, width).size(), width) << value;
      EXPECT_LE(compactNumber(-value, width).size(), width) << -value;
    }
  }
}

int day(int year, int month, int dayOfMonth) { return dayNumber({year, month, dayOfMonth}); }

TEST(ChartView, FitsTheDataAndMovesWithinIt) {
  ChartView year(day(1989, 1, 1), day(1989, 12, 31), 70);
  EXPECT_EQ(year.daysPerColumn(), 7);  // 365 days in 70 columns
  EXPECT_EQ(year.firstDay(), day(1989, 1, 1));
  EXPECT_FALSE(year.moveColumns(1));  // all of it is in view

  ChartView view(day(1989, 1, 1), day(1989, 12, 31), 10);
  EXPECT_EQ(view.daysPerColumn(), 61);
  EXPECT_TRUE(view.fewerDaysPerColumn());
  EXPECT_EQ(view.daysPerColumn(), 30);
  EXPECT_TRUE(view.toStart());
  EXPECT_EQ(view.firstDay(), day(1989, 1, 1));
  EXPECT_FALSE(view.moveColumns(-1));
  EXPECT_TRUE(view.toEnd());
  EXPECT_LE(view.firstDay(), day(1989, 12, 31));
  EXPECT_GE(view.lastDay(), day(1989, 12, 31));
  EXPECT_FALSE(view.moveColumns(1));
  EXPECT_FALSE(view.movePage(1));
  EXPECT_TRUE(view.movePage(-1));
  while (view.fewerDaysPerColumn()) {
  }
  EXPECT_EQ(view.daysPerColumn(), 1);
  while (view.moreDaysPerColumn()) {
  }
  EXPECT_EQ(view.daysPerColumn(), 365);
  EXPECT_EQ(view.firstDay(), day(1989, 1, 1));
}

TEST(ChartView, ChangingTheDaysKeepsTheCursorsDay) {
  ChartView view(day(1950, 1, 1), day(2049, 12, 31), 70);
  view.toStart();
  for (int i = 0; i < 4; ++i) view.fewerDaysPerColumn();
  view.movePage(3);
  for (int i = 0; i < 20; ++i) view.moveCursor(1);
  // Each step puts the cursor on the column holding the last day of its
  // column before.
  int lastOfCursor = view.dayOfColumn(view.cursor() + 1) - 1;
  while (view.fewerDaysPerColumn()) {
    EXPECT_LE(view.dayOfColumn(view.cursor()), lastOfCursor);
    EXPECT_GE(view.dayOfColumn(view.cursor() + 1) - 1, lastOfCursor);
    lastOfCursor = view.dayOfColumn(view.cursor() + 1) - 1;
  }
  EXPECT_EQ(view.daysPerColumn(), 1);
  // Zoomed in from the last day, the cursor stays on it.
  ChartView end(day(1989, 1, 1), day(1989, 12, 31), 70);
  while (end.fewerDaysPerColumn()) {
  }
  EXPECT_EQ(end.dayOfColumn(end.cursor()), day(1989, 12, 31));
  EXPECT_EQ(end.lastDay(), day(1989, 12, 31));
}

TEST(ChartView, TheCursorMovesTheViewAtItsEdge) {
  ChartView view(day(1990, 1, 1), day(1990, 12, 31), 70, 1);  // the days a column asked for
  EXPECT_EQ(view.daysPerColumn(), 1);
  EXPECT_EQ(view.cursor(), 69);
  EXPECT_FALSE(view.moveCursor(1));  // the last day
  EXPECT_EQ(view.lastDay(), day(1990, 12, 31));
  for (int i = 0; i < 69; ++i) EXPECT_TRUE(view.moveCursor(-1));
  EXPECT_EQ(view.cursor(), 0);
  const int first = view.firstDay();
  EXPECT_TRUE(view.moveCursor(-1));
  EXPECT_EQ(view.cursor(), 0);
  EXPECT_EQ(view.firstDay(), first - 1);
  EXPECT_TRUE(view.moveCursor(1));
  EXPECT_EQ(view.cursor(), 1);
  EXPECT_TRUE(view.toStart());
  EXPECT_FALSE(view.moveCursor(-1));
  // The cursor goes no further than the last day of data.
  ChartView few(day(1990, 1, 1), day(1990, 1, 10), 70, 1);
  EXPECT_EQ(few.cursor(), 9);
  EXPECT_FALSE(few.moveCursor(1));
  EXPECT_TRUE(few.toStart());
  EXPECT_EQ(few.cursor(), 0);
  EXPECT_EQ(few.lastShownDay(), day(1990, 1, 10));
  EXPECT_EQ(few.lastDay(), day(1990, 3, 11));
  // 10 days asked for: the step at or above it.
  EXPECT_EQ(ChartView(day(1990, 1, 1), day(1990, 1, 10), 70, 9).daysPerColumn(), 10);
}

TEST(ChartFrame, ColumnsGatherTheirLines) {
  PrnSeries series;
  const int start = day(1990, 1, 1);
  const double none = NAN;
  series.points = {
      {start, 10, 12, 11, 100},
      {start + 3, 9, none, 10, 50},
      {start + 6, none, none, none, none},
      {start + 7, 20, 21, 20.5, none},  // the next column
  };
  ChartView weekly(start, start + 70 * 7 - 1, 70);
  ASSERT_EQ(weekly.daysPerColumn(), 7);
  const auto columns = chartColumns(series, weekly);
  EXPECT_EQ(columns[0].low, 9);
  EXPECT_EQ(columns[0].high, 12);
  EXPECT_EQ(columns[0].stored, 10);  // the last line's that has one
  EXPECT_EQ(columns[0].amount, 150);
  EXPECT_EQ(columns[1].low, 20);
  EXPECT_TRUE(std::isnan(columns[1].amount));
  EXPECT_TRUE(std::isnan(columns[2].low));
}

TEST(ChartFrame, MovingAveragesOfTheStoredPrices) {
  PrnSeries series;
  const int start = day(1990, 1, 1);
  // 260 lines, the stored price of each its number; line 10 has none.
  for (int i = 0; i < 260; ++i) {
    series.points.push_back({start + i, NAN, NAN, i == 10 ? NAN : static_cast<double>(i), 1});
  }
  const MovingAverages averages = movingAverages(series);
  EXPECT_TRUE(std::isnan(averages.fifty[49]));  // 49 prices so far
  EXPECT_EQ(averages.fifty[50], (1225.0 - 10 + 50) / 50);
  EXPECT_TRUE(std::isnan(averages.fifty[10]));
  EXPECT_EQ(averages.fifty[259], (210 + 259) / 2.0);
  EXPECT_TRUE(std::isnan(averages.twoHundred[199]));
  EXPECT_EQ(averages.twoHundred[259], (60 + 259) / 2.0);
  // In a column: the averages of its last line with a stored price.
  const ChartView view(start, start + 259, 70);
  ASSERT_EQ(view.daysPerColumn(), 5);
  const auto columns = chartColumns(series, view, &averages);
  EXPECT_EQ(columns[51].average50, averages.fifty[259]);
  EXPECT_EQ(columns[51].average200, averages.twoHundred[259]);
  EXPECT_EQ(columns[51].day, start + 259);
  EXPECT_EQ(columns[52].day, kNoDay);
}

// With a second file both are percents from their first stored price in
// view, on one axis that holds both.
TEST(ChartFrame, ASecondFileInPercent) {
  PrnSeries first, second;
  const int start = day(1990, 1, 1);
  for (int i = 0; i < 10; ++i) {
    first.points.push_back({start + i, NAN, NAN, 10.0 + i, NAN});
    second.points.push_back({start + i, NAN, NAN, i < 2 ? NAN : 120.0 - 10 * i, NAN});
  }
  ChartView view(start, start + 9, 70);
  view.toStart();
  ChartOptions options;
  options.second = &second;
  const ChartFrame frame = chartFrame(first, view, 28, 5, options);
  EXPECT_EQ(frame.percentFrom, start);
  EXPECT_DOUBLE_EQ(frame.prices.shown(19), 90);
  EXPECT_DOUBLE_EQ(frame.secondPrices.shown(50), -50);  // from 100, its first price
  EXPECT_DOUBLE_EQ(frame.prices.low, -70);
  EXPECT_DOUBLE_EQ(frame.prices.high, 90);
  EXPECT_EQ(frame.secondPrices.pixelOf(0), frame.prices.pixelOf(0));
  // A second file without a price above zero in view is left out.
  for (auto& point : second.points) point.stored = 0;
  const ChartFrame none = chartFrame(first, view, 28, 5, options);
  EXPECT_TRUE(std::isnan(none.columns[5].second));
  EXPECT_DOUBLE_EQ(none.prices.low, 0);
}

TEST(ChartFrame, DateLabelsMarkPeriods) {
  const auto textsOf = [](const ChartView& view) {
    std::vector<std::pair<int, std::string>> texts;
    for (const auto& label : dateLabels(view)) texts.emplace_back(label.column, label.text);
    return texts;
  };
  // Weekly columns from 12-31-1989: months, January by its year; Feb
  // (column 4) would touch 1990.
  ChartView weeks(day(1989, 12, 31), day(1989, 12, 31) + 7 * 20 - 1, 20);
  EXPECT_EQ(textsOf(weeks), (std::vector<std::pair<int, std::string>>{
                                {0, "1990"}, {8, "Mar"}, {13, "Apr"}, {17, "May"}}));
  // Daily columns: the 1st by its month, then the 8th, 15th and 22nd.
  ChartView days(day(1990, 2, 27), day(1990, 2, 27) + 19, 20);
  EXPECT_EQ(textsOf(days),
            (std::vector<std::pair<int, std::string>>{{2, "Mar"}, {9, "8"}, {16, "15"}}));
  // Fortnightly columns from 11-20-1989: the year is placed first, so Dec
  // (column 0) and Feb (column 5) that would touch it are left out.
  ChartView fortnights(day(1989, 11, 20), day(1989, 11, 20) + 14 * 12 - 1, 12);
  EXPECT_EQ(textsOf(fortnights),
            (std::vector<std::pair<int, std::string>>{{3, "1990"}, {9, "Apr"}}));
}

}  // namespace
}  // namespace pf::chart
