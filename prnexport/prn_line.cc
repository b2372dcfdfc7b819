/*
 * Reports, for one history record, what converting its two prices found, quoteD's result before
 * quoteE's.
 */
#include "prnexport/prn_line.h"

namespace pf::prnexport {

void showPrnLineFindings(console::Console& console, const HistoryRecord& record,
                         const PrnLineFindings& findings) {
  showConversion(console, record.quoteD(), findings.first);
  showConversion(console, record.quoteE(), findings.second);
}

}  // namespace pf::prnexport
