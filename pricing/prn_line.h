#ifndef PF_PRICING_PRN_LINE_H_
#define PF_PRICING_PRN_LINE_H_

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "pricing/amount_text.h"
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

namespace detail {
// Copied rather than filled: a copy of known length is a few stores.
inline constexpr auto kBlankPrnLine = [] {
  std::array<char, PrnLine{}.bytes.size()> blanks{};
  blanks.fill(' ');
  return blanks;
}();
inline char* slotOf(PrnLine& line, PrnColumns columns) {
  return line.bytes.data() + columns.offset();
}
}  // namespace detail

// Fills `line` from `fields` (prn_columns.h): yymmdd from the date, quoteD
// and quoteE read through `prices` (blank when rejected), quoteA as
// stored, and the amount's number text. Shows nothing: the caller shows
// what the conversions found (showConversion of quoteD, then of quoteE)
// where it has a screen. REQUIRES: fields.date.size() >= 10.
// In the header, so that the export builds its lines without handing the
// fields over in memory: it builds one line per record.
inline PrnLineFindings buildPrnLine(PriceConversions& prices, const PrnFields& fields,
                                    PrnLine& line) {
  static_assert(PriceConversions::kTextWidth == kPrnFirstPrice.width);
  static_assert(PriceConversions::kTextWidth == kPrnSecondPrice.width);
  static_assert(kAmountSlotWidth == kPrnAmount.width);
  using detail::slotOf;
  const std::string_view date = fields.date;
  prices.prefetch(fields.quoteE);
  line.bytes = detail::kBlankPrnLine;
  const char yymmdd[] = {date[8], date[9], date[0], date[1], date[3], date[4]};
  static_assert(std::size(yymmdd) == kPrnDate.width);
  std::copy(std::begin(yymmdd), std::end(yymmdd), slotOf(line, kPrnDate));
  PrnLineFindings findings;
  findings.first = prices.readInto(fields.quoteD, slotOf(line, kPrnFirstPrice));
  findings.second = prices.readInto(fields.quoteE, slotOf(line, kPrnSecondPrice));
  std::copy_n(fields.quoteA.begin(), std::min(fields.quoteA.size(), kPrnStoredPrice.width),
              slotOf(line, kPrnStoredPrice));
  writeAmountFieldText(fields.amount, slotOf(line, kPrnAmount));
  std::copy(kPrnLineEnd.begin(), kPrnLineEnd.end(), line.bytes.begin() + kPrnLineWidth);
  return findings;
}

}  // namespace pf::pricing

#endif  // PF_PRICING_PRN_LINE_H_
