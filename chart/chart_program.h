#ifndef PF_CHART_CHART_PROGRAM_H_
#define PF_CHART_CHART_PROGRAM_H_

#include "chart/chart_files.h"
#include "chart/chart_frame.h"
#include "console/console.h"

namespace pf::chart {

// How the chart was started.
struct ChartStart {
  // Started with a file from the shell: Esc and q end the program (status
  // 0) instead of starting PFMENU.
  bool toShell = false;
  int from = kNoDay;  // the first day to show (--from), or kNoDay
  int to = kNoDay;    // the last (--to), or kNoDay
};

// The program on the screen: shows the first of `files` and answers keys
// until Esc or q, which blank the message line and start PFMENU (or end,
// with `start.toShell`). Left and Right move the cursor a column, and the
// view when the cursor is at its edge; PgUp and PgDn move a screenful,
// Home and End to the start and end of the data, + and - change the days
// a column; A shows or hides the moving averages, L switches the price
// axis between linear and logarithmic, C compares with the next file of
// the list (in percent; after the last, with none); F and T make the
// cursor's column the first and last of the dates shown, R shows all
// dates again; N, Tab and P, Shift-Tab go to the next and previous file,
// round the list, keeping the days a column. A key that cannot move
// beeps. Each file is read afresh when it is shown; the message line
// says what of it could not be read. Never returns.
[[noreturn]] void runChart(console::Console& console, const ChartFiles& files,
                           const ChartStart& start = {});

}  // namespace pf::chart

#endif  // PF_CHART_CHART_PROGRAM_H_
