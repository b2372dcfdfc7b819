#include "chart/chart_view.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace pf::chart {
namespace {
constexpr int kSteps = static_cast<int>(std::size(kDaysPerColumnSteps));
}

ChartView::ChartView(int firstDataDay, int lastDataDay, int columns)
    : origin_(firstDataDay), lastDataDay_(std::max(firstDataDay, lastDataDay)), columns_(columns) {
  const long span = static_cast<long>(lastDataDay_) - origin_ + 1;
  while (step_ < kSteps - 1 && span > static_cast<long>(columns_) * daysPerColumn()) ++step_;
  offset_ = lastOffset();
}

int ChartView::lastOffset() const {
  const long span = static_cast<long>(lastDataDay_) - origin_ + 1;
  const long used = (span + daysPerColumn() - 1) / daysPerColumn();
  return static_cast<int>(std::max(0L, used - columns_));
}

bool ChartView::setOffset(long offset) {
  offset = std::clamp(offset, 0L, static_cast<long>(lastOffset()));
  if (offset == offset_) return false;
  offset_ = static_cast<int>(offset);
  return true;
}

bool ChartView::moveColumns(int count) { return setOffset(static_cast<long>(offset_) + count); }
bool ChartView::movePage(int pages) { return moveColumns(pages * columns_); }
bool ChartView::toStart() { return setOffset(0); }
bool ChartView::toEnd() { return setOffset(lastOffset()); }

bool ChartView::setStep(int step) {
  if (step < 0 || step >= kSteps) return false;
  const double middle = firstDay() + columns_ * daysPerColumn() / 2.0;
  step_ = step;
  offset_ = 0;
  setOffset(std::lround((middle - origin_) / daysPerColumn() - columns_ / 2.0));
  return true;
}

bool ChartView::moreDaysPerColumn() { return setStep(step_ + 1); }
bool ChartView::fewerDaysPerColumn() { return setStep(step_ - 1); }

}  // namespace pf::chart
