/*
 * Draws and checks one day's row of five price fields, and turns what was typed back into a
 * PriceDay. The constructor fills the fields from the day. check and checkAll mark slots bad and
 * name the problem, and draw colours each field by the cursor and the bad marks. typed, to be
 * called only after checkAll accepts the row, builds the day as it is stored.
 */
#include "pfmain/price_row.h"

#include "pfmain/entry_checks.h"

namespace pf::pfmain {
namespace {

constexpr std::array<std::string_view, kPriceSlots> kHeadings{"Close", "Open", "High", "Low",
                                                              "Volume"};
constexpr std::array<std::string_view, kPriceSlots> kNames{"close", "open", "high", "low",
                                                           "volume"};

}  // namespace

void drawPriceHeader(Screen& screen, int row, std::string_view first) {
  screen.write(row, kPriceSymbolColumn, first, kLabelColours);
  for (int slot = 0; slot < kPriceSlots; ++slot) {
    screen.write(row, kSlotColumns[slot], kHeadings[slot], kLabelColours);
  }
}

PriceRow::PriceRow(const PriceDay& day) : day_(day) {
  for (int slot = 0; slot < kPriceSlots; ++slot) {
    const PriceValue value = kSlotValues[slot];
    // Prices may be typed 12 wide, leaving room for a decimal before it is rounded; the volume
    // keeps its stored width of 11.
    fields_[slot] =
        TextField(value == kVolume ? kPriceWidths[value] : kTypedPriceWidth, day.values[value]);
  }
}

PriceDay PriceRow::typed() const {
  PriceDay result = day_;
  for (int slot = 0; slot < kPriceSlots; ++slot) {
    const PriceValue value = kSlotValues[slot];
    const std::string& text = fields_[slot].value();
    result.values[value] = value == kVolume ? std::string(trimmed(text)) : storedPrice(text);
  }
  // A blank high or low takes the close, so a day typed with only a close has a range of that
  // single price.
  for (const PriceValue value : {kHigh, kLow}) {
    if (result.values[value].empty()) result.values[value] = result.values[kClose];
  }
  return result;
}

std::string PriceRow::check(int slot) {
  const std::string& text = fields_[slot].value();
  const std::string problem =
      kSlotValues[slot] == kVolume ? amountProblem(text) : priceProblem(text);
  bad_[slot] = !problem.empty();
  // A bad volume on IBM, for example, gives "IBM volume: " followed by the problem.
  return problem.empty() ? "" : day_.symbol + " " + std::string(kNames[slot]) + ": " + problem;
}

std::string PriceRow::checkAll(int& slot) {
  for (slot = 0; slot < kPriceSlots; ++slot) {
    if (std::string problem = check(slot); !problem.empty()) return problem;
  }
  // Every slot passed its format check; only the close must also be non-blank, and this is tested
  // last so format problems in any slot are reported first.
  slot = 0;
  if (trimmed(fields_[slot].value()).empty()) {
    bad_[slot] = true;
    return day_.symbol + " close: a price is needed";
  }
  return {};
}

void PriceRow::draw(Screen& screen, int row, std::string_view first, char mark, Colours colours,
                    int cursor) const {
  // The whole work row is blanked first, so a shorter first text leaves nothing behind from the
  // row drawn before.
  screen.writePadded(row, kLeftColumn, "", kRightColumn - kLeftColumn + 1, kTextColours);
  screen.writePadded(row, kPriceSymbolColumn, first, kPriceMarkColumn - kPriceSymbolColumn,
                     colours);
  screen.write(row, kPriceMarkColumn, std::string(1, mark), kKeyColours);
  for (int slot = 0; slot < kPriceSlots; ++slot) {
    // The cursor's colour wins over a bad mark, so the slot being typed in always shows as being
    // edited.
    const Colours field = slot == cursor ? kEditColours
                          : bad_[slot]   ? kBadFieldColours
                                         : kFieldColours;
    fields_[slot].draw(screen, row, kSlotColumns[slot], width(slot), field);
  }
}

}  // namespace pf::pfmain
