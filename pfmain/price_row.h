#ifndef PF_PFMAIN_PRICE_ROW_H_
#define PF_PFMAIN_PRICE_ROW_H_

#include <array>
#include <string>

#include "pfmain/records.h"
#include "pfmain/screen.h"
#include "pfmain/text_field.h"

namespace pf::pfmain {

// The values a row of prices shows and takes, in its slots from left to
// right: the close, open, high, low and volume. quoteC, which no program
// reads, is not shown: a day stored keeps it, a new day has it blank.
inline constexpr int kPriceSlots = 5;
inline constexpr std::array<PriceValue, kPriceSlots> kSlotValues{kClose, kOpen, kHigh, kLow,
                                                                 kVolume};
// Where a row is drawn: the symbol or date at column 3, a mark at 13,
// then the slots, each wider than its field.
inline constexpr int kPriceSymbolColumn = 3;
inline constexpr int kPriceMarkColumn = 13;
inline constexpr std::array<int, kPriceSlots> kSlotColumns{15, 24, 33, 42, 51};
// The header above such rows.
void drawPriceHeader(Screen& screen, int row, std::string_view first);

// How many characters a price may be typed with: more than the 7 it is
// stored in, which a decimal is rounded to.
inline constexpr std::size_t kTypedPriceWidth = 12;

// One day of a symbol's prices as typed into a row of fields.
class PriceRow {
 public:
  // A row holding `day`'s values.
  explicit PriceRow(const PriceDay& day);

  const PriceDay& day() const { return day_; }
  TextField& field(int slot) { return fields_[slot]; }
  const TextField& field(int slot) const { return fields_[slot]; }
  // The slot's width on the screen.
  static std::size_t width(int slot) { return kPriceWidths[kSlotValues[slot]]; }

  // The row's day with the values typed, as they are stored: without
  // blanks around them, a price as checkPriceEntry makes it, and a blank
  // high or low taking the close, so that the day's range is its close.
  // REQUIRES: checkAll() accepts the row.
  PriceDay typed() const;
  // Checks the slot's value as typed: "" or why it cannot be stored,
  // naming the symbol and the value ("IBM close: ..."); marks it bad.
  std::string check(int slot);
  // Checks every slot and that there is a close; the first problem, with
  // `slot` set to its slot.
  std::string checkAll(int& slot);
  // Draws the row at `row`: `first` (symbol or date) and `mark` before the
  // slots; `cursor` is the slot under the cursor, or -1.
  void draw(Screen& screen, int row, std::string_view first, char mark, Colours colours,
            int cursor) const;

 private:
  PriceDay day_;
  std::array<TextField, kPriceSlots> fields_;
  std::array<bool, kPriceSlots> bad_{};
};

}  // namespace pf::pfmain

#endif  // PF_PFMAIN_PRICE_ROW_H_
