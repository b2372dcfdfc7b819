#ifndef PF_PRNEXPORT_PRN_LINE_H_
#define PF_PRNEXPORT_PRN_LINE_H_

#include <array>
#include <string_view>

#include "console/console.h"
#include "prnexport/convert_price.h"
#include "prnexport/record_layouts.h"

namespace pf::prnexport {

// One line of a .PRN file: 60 fixed columns, then CR LF.
struct PrnLine {
  static constexpr std::size_t kWidth = 60;
  std::array<char, kWidth + 2> bytes;

  // The line with its line end, ready to write.
  std::string_view text() const { return {bytes.data(), bytes.size()}; }
};

// Fills `line` from `record`: yymmdd from the date, quoteD and quoteE
// through convertPrice (by way of `prices`) in columns 11-18 and 23-30 (blank when rejected;
// a rejection is reported on the message line), quoteA as stored in
// columns 35-42, and the amount's number text in 48-55. Each value is
// written from its slot's first column and cut to 8 characters.
void buildPrnLine(console::Console& console, PriceConversions& prices, const HistoryRecord& record,
                  PrnLine& line);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_PRN_LINE_H_
