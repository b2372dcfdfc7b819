#ifndef PF_CHART_CHART_PROGRAM_H_
#define PF_CHART_CHART_PROGRAM_H_

#include "chart/chart_files.h"
#include "console/console.h"

namespace pf::chart {

// The program on the screen: shows the first of `files` and answers keys
// until Esc, which blanks the message line and starts PFMENU. Left and
// Right move a column in time, PgUp and PgDn a screenful, Home and End to
// the start and end of the data, + and - change the days a column; N, Tab
// and P, Shift-Tab go to the next and previous file, round the list. A
// key that cannot move beeps. Each file is read afresh when it is shown;
// the message line says what of it could not be read. Never returns.
[[noreturn]] void runChart(console::Console& console, const ChartFiles& files);

}  // namespace pf::chart

#endif  // PF_CHART_CHART_PROGRAM_H_
