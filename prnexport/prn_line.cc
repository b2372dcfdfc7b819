#include "prnexport/prn_line.h"

#include <algorithm>

#include "prnexport/amount_text.h"

namespace pf::prnexport {

namespace {

constexpr std::size_t kSlotWidth = 8;
constexpr std::size_t kQuoteDColumn = 11;
constexpr std::size_t kQuoteEColumn = 23;
constexpr std::size_t kQuoteAColumn = 35;
constexpr std::size_t kAmountColumn = 48;

// Copied rather than filled: a copy of known length is a few stores.
constexpr auto kBlankLine = [] {
  std::array<char, PrnLine::kWidth + 2> blanks{};
  blanks.fill(' ');
  return blanks;
}();

// Writes `text` over the slot that begins at 1-based `column`.
void place(PrnLine& line, std::size_t column, std::string_view text) {
  std::copy_n(text.begin(), std::min(text.size(), kSlotWidth), line.bytes.begin() + column - 1);
}

void placePrice(console::Console& console, PriceConversions& prices, PrnLine& line,
                std::size_t column, std::string_view price) {
  static_assert(PriceConversions::kTextWidth == kSlotWidth);
  prices.convertInto(console, price, line.bytes.data() + column - 1);
}

}  // namespace

void buildPrnLine(console::Console& console, PriceConversions& prices, const HistoryRecord& record,
                  PrnLine& line) {
  const std::string_view date = record.date();
  prices.prefetch(record.quoteE());
  line.bytes = kBlankLine;
  const char yymmdd[] = {date[8], date[9], date[0], date[1], date[3], date[4]};
  std::copy(std::begin(yymmdd), std::end(yymmdd), line.bytes.begin());
  placePrice(console, prices, line, kQuoteDColumn, record.quoteD());
  placePrice(console, prices, line, kQuoteEColumn, record.quoteE());
  place(line, kQuoteAColumn, record.quoteA());
  static_assert(kAmountSlotWidth == kSlotWidth);
  writeAmountFieldText(record.amount(), line.bytes.data() + kAmountColumn - 1);
  line.bytes[PrnLine::kWidth] = '\r';
  line.bytes[PrnLine::kWidth + 1] = '\n';
}

}  // namespace pf::prnexport
