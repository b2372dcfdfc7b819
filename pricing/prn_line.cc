/*
 * Builds one .PRN line in place: blanks it, writes yymmdd, the two converted prices, the stored
 * price and the amount, then CR LF.
 */
#include "pricing/prn_line.h"

#include <algorithm>

#include "pricing/amount_text.h"

namespace pf::pricing {

namespace {

// Copied rather than filled: a copy of known length is a few stores.
constexpr auto kBlankLine = [] {
  std::array<char, PrnLine{}.bytes.size()> blanks{};
  blanks.fill(' ');
  return blanks;
}();

char* slotOf(PrnLine& line, PrnColumns columns) { return line.bytes.data() + columns.offset(); }

}  // namespace

PrnLineFindings buildPrnLine(PriceConversions& prices, const PrnFields& fields, PrnLine& line) {
  static_assert(PriceConversions::kTextWidth == kPrnFirstPrice.width);
  static_assert(PriceConversions::kTextWidth == kPrnSecondPrice.width);
  static_assert(kAmountSlotWidth == kPrnAmount.width);
  const std::string_view date = fields.date;
  // Fetched before quoteD is read, so that its memory wait overlaps the first conversion.
  prices.prefetch(fields.quoteE);
  // Starting from blanks leaves every column that no value takes blank.
  line.bytes = kBlankLine;
  // "03-15-1994" gives '9','4','0','3','1','5', which is "940315".
  const char yymmdd[] = {date[8], date[9], date[0], date[1], date[3], date[4]};
  static_assert(std::size(yymmdd) == kPrnDate.width);
  std::copy(std::begin(yymmdd), std::end(yymmdd), slotOf(line, kPrnDate));
  PrnLineFindings findings;
  findings.first = prices.readInto(fields.quoteD, slotOf(line, kPrnFirstPrice));
  findings.second = prices.readInto(fields.quoteE, slotOf(line, kPrnSecondPrice));
  std::copy_n(fields.quoteA.begin(), std::min(fields.quoteA.size(), kPrnStoredPrice.width),
              slotOf(line, kPrnStoredPrice));
  writeAmountFieldText(fields.amount, slotOf(line, kPrnAmount));
  // The line end goes just after column 60.
  std::copy(kPrnLineEnd.begin(), kPrnLineEnd.end(), line.bytes.begin() + kPrnLineWidth);
  return findings;
}

}  // namespace pf::pricing
