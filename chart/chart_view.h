#ifndef PF_CHART_CHART_VIEW_H_
#define PF_CHART_CHART_VIEW_H_

#include <span>

namespace pf::chart {

// The days a column may stand for, as + and - step through them.
inline constexpr int kDaysPerColumnSteps[] = {1, 2, 3, 5, 7, 10, 14, 21, 30, 61, 91, 182, 365};

// Which stretch of time the chart shows: `columns` columns of
// daysPerColumn() calendar days each, from firstDay(), and the cursor on
// one of them. Columns are laid from the first day of the data, so that
// moving keeps every day in the same column. The view never leaves the
// data: the first column holds at most the first day of data, and the
// last column at least its last day unless all of the data fits; the
// cursor stays on a column up to the one holding the last day.
//
// Each move returns false, and changes nothing, when it cannot be made.
class ChartView {
 public:
  // The view of data from `firstDataDay` to `lastDataDay` (day numbers)
  // with `daysPerColumn` days a column (the nearest step at or above it),
  // or with 0 the fewest days a column that show all of it, else the
  // most; placed at the end of the data with the cursor on its last day.
  // REQUIRES: columns >= 1.
  ChartView(int firstDataDay, int lastDataDay, int columns, int daysPerColumn = 0);

  int firstDay() const { return origin_ + offset_ * daysPerColumn(); }
  int lastDay() const { return firstDay() + columns_ * daysPerColumn() - 1; }
  // The last day of data in view: the title's end of the range.
  int lastShownDay() const;
  int daysPerColumn() const { return kDaysPerColumnSteps[step_]; }
  int columns() const { return columns_; }
  // The first day of `column` (0-based).
  int dayOfColumn(int column) const { return firstDay() + column * daysPerColumn(); }
  int cursor() const { return cursor_; }

  bool moveCursor(int count);   // Left -1, Right +1: the view moves at its edge
  bool moveColumns(int count);  // the view alone, the cursor on its column
  bool movePage(int pages);     // PgUp -1, PgDn +1
  bool toStart();               // Home: the first column, the cursor on it
  bool toEnd();                 // End: the last day, the cursor on it
  // The cursor on the column of `day` (within the data), the view moved
  // as little as shows it.
  void moveCursorTo(int day);
  bool moreDaysPerColumn();   // +, keeping the cursor's day (or the middle)
  bool fewerDaysPerColumn();  // -, likewise

 private:
  int lastOffset() const;
  int lastUsedColumn() const;
  bool setOffset(long offset);
  bool setStep(int step);
  bool setCursor(int column);

  int origin_;
  int lastDataDay_;
  int columns_;
  int step_ = 0;
  int offset_ = 0;  // columns from the origin to the first column shown
  int cursor_ = 0;
};

}  // namespace pf::chart

#endif  // PF_CHART_CHART_VIEW_H_
