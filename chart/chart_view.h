#ifndef PF_CHART_CHART_VIEW_H_
#define PF_CHART_CHART_VIEW_H_

#include <span>

namespace pf::chart {

// The days a column may stand for, as + and - step through them.
inline constexpr int kDaysPerColumnSteps[] = {1, 2, 3, 5, 7, 10, 14, 21, 30, 61, 91, 182, 365};

// Which stretch of time the chart shows: `columns` columns of
// daysPerColumn() calendar days each, from firstDay(). Columns are laid
// from the first day of the data, so that moving keeps every day in the
// same column. The view never leaves the data: the first column holds at
// most the first day of data, and the last column at least its last day
// unless all of the data fits.
//
// Each move returns false, and changes nothing, when it cannot be made.
class ChartView {
 public:
  // The view of data from `firstDataDay` to `lastDataDay` (day numbers)
  // with the fewest days a column that shows all of it, else the most;
  // placed at the end of the data. REQUIRES: columns >= 1.
  ChartView(int firstDataDay, int lastDataDay, int columns);

  int firstDay() const { return origin_ + offset_ * daysPerColumn(); }
  int lastDay() const { return firstDay() + columns_ * daysPerColumn() - 1; }
  int daysPerColumn() const { return kDaysPerColumnSteps[step_]; }
  int columns() const { return columns_; }
  // The first day of `column` (0-based).
  int dayOfColumn(int column) const { return firstDay() + column * daysPerColumn(); }

  bool moveColumns(int count);  // Left -1, Right +1
  bool movePage(int pages);     // PgUp -1, PgDn +1
  bool toStart();               // Home
  bool toEnd();                 // End
  bool moreDaysPerColumn();     // +, keeping the middle of the view
  bool fewerDaysPerColumn();    // -, likewise

 private:
  int lastOffset() const;
  bool setOffset(long offset);
  bool setStep(int step);

  int origin_;
  int lastDataDay_;
  int columns_;
  int step_ = 0;
  int offset_ = 0;  // columns from the origin to the first column shown
};

}  // namespace pf::chart

#endif  // PF_CHART_CHART_VIEW_H_
