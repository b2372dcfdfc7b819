/*
 * Turns a PrnSeries, whose points must be sorted by day, into what the chart screen draws.
 * movingAverages computes one value per point for the kShortAverage and kLongAverage windows of
 * stored prices. chartColumns places the points in the view's columns by day and attaches those
 * averages. chartFrame builds on the columns by adding an optional second series as percent
 * change, working out the axis measure for a linear or logarithmic scale, fitting a price scale,
 * and choosing the date labels. viewOfDates decides whether a date range holds any point at all
 * before a view is made.
 */
#include "chart/chart_frame.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "chart/prn_date.h"

namespace pf::chart {
namespace {

// A quiet NaN stands for "no value" in columns and averages.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// The first present price sets both low and high; each later one can only stretch them.
void widen(ChartColumn& column, double price) {
  if (!hasValue(price)) return;
  column.low = hasValue(column.low) ? std::min(column.low, price) : price;
  column.high = hasValue(column.high) ? std::max(column.high, price) : price;
}

void addPoint(ChartColumn& column, const PrnPoint& point) {
  widen(column, point.first);
  widen(column, point.second);
  // Points arrive in day order, so the column ends with the day of its last point and the last
  // stored price present.
  column.day = point.day;
  if (hasValue(point.stored)) column.stored = point.stored;
  // Amounts are summed from zero only once a point has one, so a column with no amounts stays
  // missing.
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

std::optional<ChartView> viewOfDates(const PrnSeries& series, int from, int to, int columns,
                                     int daysPerColumn) {
  const auto& points = series.points;
  if (points.empty()) return std::nullopt;
  // kNoDay means the series' own end; any other bound is clamped to the series.
  const int first = from == kNoDay ? points.front().day : std::max(from, points.front().day);
  const int last = to == kNoDay ? points.back().day : std::min(to, points.back().day);
  const auto inRange = std::lower_bound(points.begin(), points.end(), first,
                                        [](const PrnPoint& p, int day) { return p.day < day; });
  // nullopt when no point lies in range. For example, with points on days 10 and 20 and a range of
  // 12 to 15, lower_bound finds day 20, which is past 15.
  if (first > last || inRange == points.end() || inRange->day > last) return std::nullopt;
  return ChartView(first, last, columns, daysPerColumn);
}

MovingAverages movingAverages(const PrnSeries& series) {
  MovingAverages averages;
  const auto& points = series.points;
  // Runs a ring buffer of the last `lines` stored prices with a running sum. Points without a
  // stored price are skipped: they stay missing and do not enter the window.
  const auto average = [&](int lines, std::vector<double>& out) {
    out.assign(points.size(), kMissing);
    std::vector<double> window;  // the last `lines` stored prices, round
    window.reserve(lines);
    double sum = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double price = points[i].stored;
      if (!hasValue(price)) continue;
      if (window.size() < static_cast<std::size_t>(lines)) {
        window.push_back(price);
      } else {
        sum -= window[next];
        window[next] = price;
        next = (next + 1) % window.size();
      }
      sum += price;
      // Until `lines` stored prices have been seen, the output stays missing.
      if (window.size() == static_cast<std::size_t>(lines)) out[i] = sum / lines;
    }
  };
  average(kShortAverage, averages.fifty);
  average(kLongAverage, averages.twoHundred);
  return averages;
}

std::vector<ChartColumn> chartColumns(const PrnSeries& series, const ChartView& view,
                                      const MovingAverages* averages) {
  std::vector<ChartColumn> columns(
      view.columns(),
      ChartColumn{kMissing, kMissing, kMissing, kMissing, kNoDay, kMissing, kMissing, kMissing});
  const auto& points = series.points;
  auto it = std::lower_bound(points.begin(), points.end(), view.firstDay(),
                             [](const PrnPoint& p, int day) { return p.day < day; });
  for (; it != points.end() && it->day <= view.lastDay(); ++it) {
    // The column is (day - firstDay) / daysPerColumn: at 5 days a column starting on day 100, day
    // 112 falls in column 2.
    ChartColumn& column = columns[(it->day - view.firstDay()) / view.daysPerColumn()];
    addPoint(column, *it);
    if (averages && hasValue(it->stored)) {
      // The averages are indexed by point position, so they must come from this same series. A
      // column keeps the averages of its last point with a stored price.
      const auto i = static_cast<std::size_t>(it - points.begin());
      column.average50 = averages->fifty[i];
      column.average200 = averages->twoHundred[i];
    }
  }
  return columns;
}

std::vector<DateLabel> dateLabels(const ChartView& view) {
  const int days = view.daysPerColumn();
  // At 30 or more days a column only years are labelled; at 3 to 29, months; below 3, also days 8,
  // 15 and 22.
  const Period period = days >= 30 ? Period::kYear : days >= 3 ? Period::kMonth : Period::kDay;
  std::vector<DateLabel> candidates;
  for (int column = 0; column < view.columns(); ++column) {
    // Each column scans its own days and takes only the first label it finds, so a column gets at
    // most one.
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
  // stable_partition keeps the left-to-right order within the years and within the rest.
  std::stable_partition(candidates.begin(), candidates.end(), isYear);
  std::vector<DateLabel> labels;
  for (auto& candidate : candidates) {
    const int end = candidate.column + static_cast<int>(candidate.text.size());
    const bool fits =
        end <= view.columns() &&
        std::none_of(labels.begin(), labels.end(), [&](const DateLabel& placed) {
          // A label holds its columns plus one more, so placed labels stay a blank apart. "1990"
          // at column 10 rejects a label starting at 14 and accepts one at 15.
          return candidate.column <= placed.column + static_cast<int>(placed.text.size()) &&
                 placed.column <= end;
        });
    if (fits) labels.push_back(std::move(candidate));
  }
  // Labels are placed by priority but handed back in column order for drawing.
  std::sort(labels.begin(), labels.end(),
            [](const DateLabel& a, const DateLabel& b) { return a.column < b.column; });
  return labels;
}

namespace {

// The first stored price in view: what percent changes are counted from.
const ChartColumn* firstStored(const std::vector<ChartColumn>& columns,
                               double ChartColumn::*price) {
  for (const ChartColumn& column : columns) {
    // The member pointer lets the same search find the first column with a stored price or with a
    // second price.
    if (hasValue(column.*price)) return &column;
  }
  return nullptr;
}

}  // namespace

ChartFrame chartFrame(const PrnSeries& series, const ChartView& view, int pricePixels,
                      int priceTicks, const ChartOptions& options) {
  ChartFrame frame;
  frame.columns = chartColumns(series, view, options.averages);
  double base = 0, secondBase = 0;
  if (options.second) {
    const auto second = chartColumns(*options.second, view);
    // Both series are cut by the same view, so the column counts match index for index.
    for (std::size_t c = 0; c < second.size(); ++c) frame.columns[c].second = second[c].stored;
    if (const ChartColumn* first = firstStored(frame.columns, &ChartColumn::stored)) {
      base = first->stored;
      frame.percentFrom = first->day;
    }
    if (const ChartColumn* first = firstStored(frame.columns, &ChartColumn::second)) {
      secondBase = first->second;
    }
    // A missing second base fails this test too, since a comparison with NaN is false; the whole
    // second line is then dropped.
    if (!(secondBase > 0)) {
      for (ChartColumn& column : frame.columns) column.second = kMissing;
    }
  }
  // The axis's measure of a price of this file or of the second one: a
  // percent needs a base above zero, a logarithm a measure above zero.
  const auto measure = [&](double price, double of) {
    if (!hasValue(price)) return kMissing;
    if (options.second && !(of > 0)) return kMissing;
    // With a second series the measure is a percent change: with a base of 40, a price of 50 gives
    // 25. A logarithmic scale then needs value + 100 above zero.
    const double value = options.second ? (price / of - 1) * 100 : price;
    if (options.logarithmic && !((options.second ? value + 100 : value) > 0)) return kMissing;
    return value;
  };
  double least = std::numeric_limits<double>::infinity();
  double most = -least;
  const auto take = [&](double value) {
    if (!hasValue(value)) return;
    least = std::min(least, value);
    most = std::max(most, value);
    frame.anyPrice = true;
  };
  for (const ChartColumn& column : frame.columns) {
    for (double price :
         {column.low, column.high, column.stored, column.average50, column.average200}) {
      take(measure(price, base));
    }
    take(measure(column.second, secondBase));
    if (hasValue(column.amount)) frame.largestAmount = std::max(frame.largestAmount, column.amount);
  }
  // When there is no price at all, the scale is built from 0 to 0.
  if (!frame.anyPrice) least = most = 0;
  frame.prices = priceScaleFor(least, most, pricePixels, priceTicks, options.logarithmic,
                               options.second ? (base > 0 ? base : 1) : 0);
  frame.secondPrices = frame.prices;
  // The second line shares the axis but keeps its own base, so each line's prices map to its own
  // percent changes.
  if (options.second) frame.secondPrices.base = secondBase > 0 ? secondBase : 1;
  frame.dateLabels = dateLabels(view);
  return frame;
}

}  // namespace pf::chart
