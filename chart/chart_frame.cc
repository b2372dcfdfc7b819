#include "chart/chart_frame.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "chart/prn_date.h"

namespace pf::chart {
namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

void widen(ChartColumn& column, double price) {
  if (!hasValue(price)) return;
  column.low = hasValue(column.low) ? std::min(column.low, price) : price;
  column.high = hasValue(column.high) ? std::max(column.high, price) : price;
}

void addPoint(ChartColumn& column, const PrnPoint& point) {
  widen(column, point.first);
  widen(column, point.second);
  if (hasValue(point.stored)) column.stored = point.stored;
  if (hasValue(point.amount))
    column.amount = (hasValue(column.amount) ? column.amount : 0) + point.amount;
}

enum class Period { kDay, kMonth, kYear };

// The label of the period that begins on `day`, or "" when none does.
std::string periodLabel(int day, Period period) {
  const CalendarDate date = dateOfDay(day);
  const bool yearBegins = date.month == 1 && date.day == 1;
  switch (period) {
    case Period::kYear:
      return yearBegins ? std::to_string(date.year) : "";
    case Period::kMonth:
      if (date.day != 1) return "";
      return yearBegins ? std::to_string(date.year) : std::string(monthName(date.month));
    case Period::kDay:
      if (date.day == 1) {
        return yearBegins ? std::to_string(date.year) : std::string(monthName(date.month));
      }
      return date.day == 8 || date.day == 15 || date.day == 22 ? std::to_string(date.day) : "";
  }
  return "";
}

}  // namespace

std::vector<ChartColumn> chartColumns(const PrnSeries& series, const ChartView& view) {
  std::vector<ChartColumn> columns(view.columns(),
                                   ChartColumn{kMissing, kMissing, kMissing, kMissing});
  const auto& points = series.points;
  auto it = std::lower_bound(points.begin(), points.end(), view.firstDay(),
                             [](const PrnPoint& p, int day) { return p.day < day; });
  for (; it != points.end() && it->day <= view.lastDay(); ++it) {
    addPoint(columns[(it->day - view.firstDay()) / view.daysPerColumn()], *it);
  }
  return columns;
}

std::vector<DateLabel> dateLabels(const ChartView& view) {
  const int days = view.daysPerColumn();
  const Period period = days >= 30 ? Period::kYear : days >= 3 ? Period::kMonth : Period::kDay;
  std::vector<DateLabel> candidates;
  for (int column = 0; column < view.columns(); ++column) {
    for (int day = view.dayOfColumn(column); day < view.dayOfColumn(column + 1); ++day) {
      std::string text = periodLabel(day, period);
      if (text.empty()) continue;
      candidates.push_back({column, std::move(text)});
      break;
    }
  }
  // Years first, so that a crowded axis still tells the year; then the
  // rest from the left, where room is left.
  const auto isYear = [](const DateLabel& label) {
    return label.text.size() == 4 && std::isdigit(label.text[0]);
  };
  std::stable_partition(candidates.begin(), candidates.end(), isYear);
  std::vector<DateLabel> labels;
  for (auto& candidate : candidates) {
    const int end = candidate.column + static_cast<int>(candidate.text.size());
    const bool fits =
        end <= view.columns() &&
        std::none_of(labels.begin(), labels.end(), [&](const DateLabel& placed) {
          return candidate.column <= placed.column + static_cast<int>(placed.text.size()) &&
                 placed.column <= end;
        });
    if (fits) labels.push_back(std::move(candidate));
  }
  std::sort(labels.begin(), labels.end(),
            [](const DateLabel& a, const DateLabel& b) { return a.column < b.column; });
  return labels;
}

ChartFrame chartFrame(const PrnSeries& series, const ChartView& view, int pricePixels,
                      int priceTicks) {
  ChartFrame frame;
  frame.columns = chartColumns(series, view);
  double least = std::numeric_limits<double>::infinity();
  double most = -least;
  for (const ChartColumn& column : frame.columns) {
    for (double price : {column.low, column.high, column.stored}) {
      if (!hasValue(price)) continue;
      least = std::min(least, price);
      most = std::max(most, price);
      frame.anyPrice = true;
    }
    if (hasValue(column.amount)) frame.largestAmount = std::max(frame.largestAmount, column.amount);
  }
  frame.prices = frame.anyPrice ? priceScaleFor(least, most, pricePixels, priceTicks)
                                : priceScaleFor(0, 0, pricePixels, priceTicks);
  frame.dateLabels = dateLabels(view);
  return frame;
}

}  // namespace pf::chart
