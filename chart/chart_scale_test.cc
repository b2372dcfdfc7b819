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

TEST(ChartView, ChangingTheDaysKeepsTheMiddle) {
  ChartView view(day(1950, 1, 1), day(2049, 12, 31), 70);
  view.toStart();
  for (int i = 0; i < 4; ++i) view.fewerDaysPerColumn();
  view.movePage(3);
  const int middle = view.firstDay() + 35 * view.daysPerColumn();
  view.fewerDaysPerColumn();
  const int after = view.firstDay() + 35 * view.daysPerColumn();
  EXPECT_LE(std::abs(after - middle), view.daysPerColumn() * 2);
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
