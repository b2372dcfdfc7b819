#ifndef PF_PRNEXPORT_PRN_LINE_H_
#define PF_PRNEXPORT_PRN_LINE_H_

#include "console/console.h"
#include "pricing/prn_line.h"
#include "prnexport/convert_price.h"
#include "prnexport/record_layouts.h"

namespace pf::prnexport {

using pricing::PrnLine;
using pricing::PrnLineFindings;

// The .PRN line of `record` (pricing::buildPrnLine), shown nowhere.
inline PrnLineFindings buildPrnLine(PriceConversions& prices, const HistoryRecord& record,
                                    PrnLine& line) {
  return pricing::buildPrnLine(
      prices, {record.date(), record.quoteA(), record.quoteD(), record.quoteE(), record.amount()},
      line);
}

// Shows what building the line of `record` found as converting its two
// prices shows it, quoteD first: a rejected price on the message line
// with a beep, the cursor made visible.
inline void showPrnLineFindings(console::Console& console, const HistoryRecord& record,
                                const PrnLineFindings& findings) {
  // Most lines have nothing to show: no price rejected, and the cursor
  // shown already.
  const bool cursor = findings.first.cursorShown || findings.second.cursorShown;
  if (findings.anyRejected() || (cursor && !console.machine().display.cursor.visible)) {
    showConversion(console, record.quoteD(), findings.first);
    showConversion(console, record.quoteE(), findings.second);
  }
}

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_PRN_LINE_H_
