#ifndef PF_PRICING_PRN_COLUMNS_H_
#define PF_PRICING_PRN_COLUMNS_H_

// The columns of a line of a .PRN file, the price history of one symbol
// as prnexport writes it (prn_line.h) and pfchart reads it: one line per
// history record, no header. doc/prn-files.md describes the format.

#include <cstddef>
#include <string_view>

#include "pricing/convert_price.h"

namespace pf::pricing {

// A stretch of columns of a line, counted from 1.
struct PrnColumns {
  std::size_t first;
  std::size_t width;

  std::size_t offset() const { return first - 1; }
  std::size_t end() const { return first - 1 + width; }
  // The columns of `line`. REQUIRES: line.size() >= end().
  std::string_view of(std::string_view line) const { return line.substr(first - 1, width); }
};

// The width of a line without its line end. Columns that no value below
// takes are blank. A reader takes a longer line for the columns it knows.
inline constexpr std::size_t kPrnLineWidth = 60;
inline constexpr std::string_view kPrnLineEnd = "\r\n";

// A value slot: its text written from the slot's first column, blanks
// after it, cut to the slot's width.
inline constexpr std::size_t kPrnSlotWidth = 8;

// The record's date mm-dd-yyyy as yymmdd.
inline constexpr PrnColumns kPrnDate{1, 6};
// quoteD and quoteE as decimals ("12 3/8" is "12.375"); blank when the
// price is rejected.
inline constexpr PrnColumns kPrnFirstPrice{11, kPrnSlotWidth};
inline constexpr PrnColumns kPrnSecondPrice{23, kPrnSlotWidth};
// quoteA exactly as stored, fraction and blanks included; the slot's
// eighth column, 42, stays blank.
inline constexpr PrnColumns kPrnStoredPrice{35, kPricePositions};
// The amount as a number: a blank or a minus sign, then at most seven
// significant digits, in exponent notation ("1.235E7") when they do not
// fit plainly, or kPrnOverflow.
inline constexpr PrnColumns kPrnAmount{48, kPrnSlotWidth};
inline constexpr std::string_view kPrnOverflow = "Overflow";

}  // namespace pf::pricing

#endif  // PF_PRICING_PRN_COLUMNS_H_
