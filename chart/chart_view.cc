/*
 * Keeps which stretch of days the chart shows as three numbers: step_ picks the days a column from
 * kDaysPerColumnSteps, offset_ counts columns from the first data day (origin_), and cursor_ is
 * the 0-based column within the view. Column boundaries depend only on origin_ and the step, so
 * scrolling never regroups days. Every move ends in setOffset and setCursor, which clamp the
 * offset to 0..lastOffset() and the cursor to 0..lastUsedColumn().
 */
#include "chart/chart_view.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace pf::chart {
namespace {
constexpr int kSteps = static_cast<int>(std::size(kDaysPerColumnSteps));
}

ChartView::ChartView(int firstDataDay, int lastDataDay, int columns, int daysPerColumn)
    : origin_(firstDataDay), lastDataDay_(std::max(firstDataDay, lastDataDay)), columns_(columns) {
  const long span = static_cast<long>(lastDataDay_) - origin_ + 1;
  // A wanted count stops at the first step at or above it; with 0, at the first step whose columns
  // cover the span: 200 days on 70 columns gives 3 days (210). Both stop at the last step.
  while (step_ < kSteps - 1 &&
         (daysPerColumn > 0 ? this->daysPerColumn() < daysPerColumn
                            : span > static_cast<long>(columns_) * this->daysPerColumn())) {
    ++step_;
  }
  offset_ = lastOffset();
  cursor_ = lastUsedColumn();
}

int ChartView::lastOffset() const {
  const long span = static_cast<long>(lastDataDay_) - origin_ + 1;
  // Columns needed, rounded up: 400 days at 3 a column need 134, so the last offset is 64.
  const long used = (span + daysPerColumn() - 1) / daysPerColumn();
  return static_cast<int>(std::max(0L, used - columns_));
}

int ChartView::lastShownDay() const { return std::min(lastDay(), lastDataDay_); }

int ChartView::lastUsedColumn() const {
  const long column = (static_cast<long>(lastDataDay_) - firstDay()) / daysPerColumn();
  return static_cast<int>(std::clamp(column, 0L, static_cast<long>(columns_) - 1));
}

bool ChartView::setOffset(long offset) {
  offset = std::clamp(offset, 0L, static_cast<long>(lastOffset()));
  if (offset == offset_) return false;
  offset_ = static_cast<int>(offset);
  // A move toward the end can leave fewer used columns, so the cursor is pulled back onto the
  // data.
  cursor_ = std::min(cursor_, lastUsedColumn());
  return true;
}

bool ChartView::setCursor(int column) {
  column = std::clamp(column, 0, lastUsedColumn());
  if (column == cursor_) return false;
  cursor_ = column;
  return true;
}

bool ChartView::moveCursor(int count) {
  const long target = static_cast<long>(cursor_) + count;
  if (target >= 0 && target <= lastUsedColumn()) return setCursor(static_cast<int>(target));
  // At the edge the view moves under the cursor.
  const int edge = count < 0 ? 0 : lastUsedColumn();
  const bool cursorMoved = setCursor(edge);
  const bool viewMoved = moveColumns(static_cast<int>(target - edge));
  if (viewMoved) cursor_ = count < 0 ? 0 : lastUsedColumn();
  return cursorMoved || viewMoved;
}

bool ChartView::moveColumns(int count) { return setOffset(static_cast<long>(offset_) + count); }
bool ChartView::movePage(int pages) { return moveColumns(pages * columns_); }
bool ChartView::toStart() {
  // The offset is set first so the cursor is clamped against the new view.
  const bool moved = setOffset(0);
  return setCursor(0) || moved;
}
bool ChartView::toEnd() {
  const bool moved = setOffset(lastOffset());
  return setCursor(lastUsedColumn()) || moved;
}

void ChartView::moveCursorTo(int day) {
  const long column =
      (static_cast<long>(std::clamp(day, origin_, lastDataDay_)) - origin_) / daysPerColumn();
  if (column < offset_) setOffset(column);
  if (column >= static_cast<long>(offset_) + columns_) setOffset(column - columns_ + 1);
  setCursor(static_cast<int>(column - offset_));
}

bool ChartView::setStep(int step) {
  if (step < 0 || step >= kSteps) return false;
  // The cursor's last day of data stays under the cursor where the data
  // lets it.
  const int cursorDay = std::min(dayOfColumn(cursor_ + 1) - 1, lastDataDay_);
  const int cursorColumn = cursor_;
  step_ = step;
  offset_ = 0;
  const double column = static_cast<double>(cursorDay - origin_) / daysPerColumn();
  // The cursor keeps its screen column where the data allows: cursor 10 with 1-day columns on
  // origin+110 becomes column 55 at 2 days, offset 45, cursor 10.
  setOffset(std::lround(std::floor(column) - cursorColumn));
  cursor_ = 0;
  setCursor(static_cast<int>(std::floor(column)) - offset_);
  return true;
}

bool ChartView::moreDaysPerColumn() { return setStep(step_ + 1); }
bool ChartView::fewerDaysPerColumn() { return setStep(step_ - 1); }

}  // namespace pf::chart
