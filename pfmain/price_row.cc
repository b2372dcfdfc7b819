#include "pfmain/price_row.h"

#include "pfmain/entry_checks.h"

namespace pf::pfmain {

void drawPriceHeader(Screen& screen, int row, std::string_view first) {
  static constexpr std::array<std::string_view, kPriceValues> kHeadings{"Close", "Open", "Prev cl",
                                                                        "High",  "Low",  "Volume"};
  screen.write(row, kPriceSymbolColumn, first, kLabelColours);
  for (int value = 0; value < kPriceValues; ++value) {
    screen.write(row, kPriceColumns[value], kHeadings[value], kLabelColours);
  }
}

PriceRow::PriceRow(const PriceDay& day) : day(day) {
  for (int value = 0; value < kPriceValues; ++value) {
    fields[value] =
        TextField(value == kVolume ? kPriceWidths[value] : kTypedPriceWidth, day.values[value]);
  }
}

PriceDay PriceRow::typed() const {
  PriceDay result = day;
  for (int value = 0; value < kPriceValues; ++value) {
    const std::string& text = fields[value].value();
    result.values[value] = value == kVolume ? std::string(trimmed(text)) : storedPrice(text);
  }
  return result;
}

std::string PriceRow::check(int value) {
  const std::string& text = fields[value].value();
  const std::string problem = value == kVolume ? amountProblem(text) : priceProblem(text);
  bad[value] = !problem.empty();
  return problem.empty() ? "" : day.symbol + " " + std::string(kPriceNames[value]) + ": " + problem;
}

std::string PriceRow::checkAll(int& value) {
  for (value = 0; value < kPriceValues; ++value) {
    if (std::string problem = check(value); !problem.empty()) return problem;
  }
  for (const int needed : {kClose, kHigh, kLow}) {
    if (trimmed(fields[needed].value()).empty()) {
      value = needed;
      bad[needed] = true;
      return day.symbol + " " + std::string(kPriceNames[needed]) +
             ": a price is needed (the export reads close, high and low)";
    }
  }
  return {};
}

void PriceRow::draw(Screen& screen, int row, std::string_view first, char mark, Colours colours,
                    int cursor) const {
  screen.writePadded(row, kLeftColumn, "", kRightColumn - kLeftColumn + 1, kTextColours);
  screen.writePadded(row, kPriceSymbolColumn, first, kPriceMarkColumn - kPriceSymbolColumn,
                     colours);
  screen.write(row, kPriceMarkColumn, std::string(1, mark), kKeyColours);
  for (int value = 0; value < kPriceValues; ++value) {
    const Colours field = value == cursor ? kEditColours
                          : bad[value]    ? kBadFieldColours
                                          : kFieldColours;
    fields[value].draw(screen, row, kPriceColumns[value], kPriceWidths[value], field);
  }
}

}  // namespace pf::pfmain
