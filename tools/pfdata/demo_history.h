#ifndef PF_TOOLS_PFDATA_DEMO_HISTORY_H_
#define PF_TOOLS_PFDATA_DEMO_HISTORY_H_

#include <string>
#include <vector>

namespace pf::pfdata {

// A position of the demo portfolio.
struct DemoPosition {
  const char* symbol;
  char kind;  // 'A' cash, 'B' bond, 'S' stock, 'Z' closed, 'w' watch list
  const char* name;
  const char* holding;
  int startPrice;  // whole units; 0 for positions without price history
};

// The demo portfolio: a few dozen stocks and bonds and some of other kinds.
const std::vector<DemoPosition>& demoPositions();

// A price in 64ths as the suite writes it: the whole number, then, if
// any, a blank and the fraction in lowest terms (12 3/8, 1 11/16).
std::string priceText(int sixtyFourths);

// The history records (HistoryRecord bytes) of every demo position with
// a start price: one record per weekday from 01-02-1987 to 12-31-1991,
// with open, previous close, high, low and close prices and a volume.
// The same every time.
std::vector<std::string> demoHistory();

}  // namespace pf::pfdata

#endif  // PF_TOOLS_PFDATA_DEMO_HISTORY_H_
