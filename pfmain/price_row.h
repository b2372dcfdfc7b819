#ifndef PF_PFMAIN_PRICE_ROW_H_
#define PF_PFMAIN_PRICE_ROW_H_

#include <array>
#include <string>

#include "pfmain/records.h"
#include "pfmain/screen.h"
#include "pfmain/text_field.h"

namespace pf::pfmain {

// Where a row of prices is drawn: the symbol or date at column 3, a mark
// at 13, then the six values from column 15, each wider than its field.
inline constexpr int kPriceSymbolColumn = 3;
inline constexpr int kPriceMarkColumn = 13;
inline constexpr std::array<int, kPriceValues> kPriceColumns{15, 24, 33, 42, 51, 60};
inline constexpr std::array<std::string_view, kPriceValues> kPriceNames{
    "close", "open", "prev close", "high", "low", "volume"};
// The header above such rows.
void drawPriceHeader(Screen& screen, int row, std::string_view first);

// How many characters a price may be typed with: more than the 7 it is
// stored in, which a decimal is rounded to.
inline constexpr std::size_t kTypedPriceWidth = 12;

// One day of a symbol's prices as typed into a row of fields.
struct PriceRow {
  PriceDay day;
  std::array<TextField, kPriceValues> fields;
  std::array<bool, kPriceValues> bad{};

  // A row holding `day`'s values.
  explicit PriceRow(const PriceDay& day);
  // The row's day with the values typed, as they are stored: without
  // blanks around them, a price as checkPriceEntry makes it.
  // REQUIRES: check() accepts every value.
  PriceDay typed() const;
  // Checks the value `value` as typed: "" or why it cannot be stored,
  // naming the symbol and the value ("IBM close: ..."); marks it bad.
  std::string check(int value);
  // Checks every value and that close, high and low are there (the
  // export reads them); the first problem, with `value` set to its value.
  std::string checkAll(int& value);
  // Draws the row at `row`: `first` (symbol or date) and `mark` before the
  // values; `cursor` is the value under the cursor, or -1.
  void draw(Screen& screen, int row, std::string_view first, char mark, Colours colours,
            int cursor) const;
};

}  // namespace pf::pfmain

#endif  // PF_PFMAIN_PRICE_ROW_H_
