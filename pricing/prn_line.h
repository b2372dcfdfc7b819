#ifndef PF_PRICING_PRN_LINE_H_
#define PF_PRICING_PRN_LINE_H_

#include <array>
#include <string_view>

#include "pricing/convert_price.h"
#include "pricing/price_conversions.h"
#include "pricing/prn_columns.h"

namespace pf::pricing {

// One line of a .PRN file: kPrnLineWidth columns, then CR LF.
struct PrnLine {
  std::array<char, kPrnLineWidth + kPrnLineEnd.size()> bytes;

  // The line with its line end, ready to write.
  std::string_view text() const { return {bytes.data(), bytes.size()}; }
};

// The fields of a history record that a line is made of, each as wide as
// the record holds it.
struct PrnFields {
  std::string_view date;  // mm-dd-yyyy
  std::string_view quoteA;
  std::string_view quoteD;
  std::string_view quoteE;
  std::string_view amount;
};

// What reading the line's two converted prices found, in column order.
struct PrnLineFindings {
  PriceFindings first;   // quoteD
  PriceFindings second;  // quoteE

  bool anyRejected() const { return first.priceRejected || second.priceRejected; }
};

// Fills `line` from `fields` (prn_columns.h): yymmdd from the date, quoteD
// and quoteE read through `prices` (blank when rejected), quoteA as
// stored, and the amount's number text. Shows nothing: the caller shows
// what the conversions found (showConversion of quoteD, then of quoteE)
// where it has a screen. REQUIRES: fields.date.size() >= 10.
PrnLineFindings buildPrnLine(PriceConversions& prices, const PrnFields& fields, PrnLine& line);

}  // namespace pf::pricing

#endif  // PF_PRICING_PRN_LINE_H_
