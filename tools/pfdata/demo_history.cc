/*
 * Builds the demo portfolio and a generated price history for it. demoPositions is one static
 * table, and demoHistory walks it in order, calling appendHistory for each position with a start
 * price. appendHistory makes one fixed-width record per weekday from a single mt19937 seeded with
 * a constant, so the output is the same every run. All positions draw from that one generator, so
 * reordering or inserting positions changes the history of every later one. Prices stay integer
 * 64ths until priceText writes them, and roundToTick keeps them in range and on their tick.
 */
#include "tools/pfdata/demo_history.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <utility>

#include "recordmanager/record_layout.h"

namespace pf::pfdata {

const std::vector<DemoPosition>& demoPositions() {
  // A function-local static, built on the first call and returned by reference afterwards.
  static const std::vector<DemoPosition> positions = {
      {"ALDR", 'S', "Alder Industries", "200 shares", 34},
      {"BRKW", 'S', "Brookwater Mills", "100 shares", 52},
      {"CASC", 'S', "Cascade Rail", "300 shares", 27},
      {"DELT", 'S', "Deltaline Foods", "150 shares", 41},
      {"ELMR", 'S', "Elmira Steel", "500 shares", 18},
      {"FAIR", 'S', "Fairhaven Bancorp", "250 shares", 63},
      {"GRNT", 'S', "Granite Power & Light", "400 shares", 29},
      {"HARB", 'S', "Harbor Chemical", "100 shares", 88},
      {"IRON", 'S', "Ironwood Mining", "1000 shares", 12},
      {"JUNP", 'S', "Juniper Software", "200 shares", 23},
      {"KSTL", 'S', "Kestrel Air Lines", "300 shares", 16},
      {"LAKE", 'S', "Lakeshore Paper", "100 shares", 47},
      {"MERD", 'S', "Meridian Telephone", "200 shares", 104},
      {"NRTH", 'S', "Northfield Grain", "150 shares", 38},
      {"ORCH", 'S', "Orchard Stores", "250 shares", 31},
      {"PINE", 'S', "Pinecrest Homes", "400 shares", 14},
      {"QUAR", 'S', "Quarry Cement", "100 shares", 57},
      {"RIVR", 'S', "Riverton Motors", "200 shares", 72},
      {"SUMT", 'S', "Summit Pharmaceutical", "100 shares", 96},
      {"TIDE", 'S', "Tidewater Oil", "300 shares", 44},
      {"UNON", 'S', "Union Textile", "500 shares", 21},
      {"VALE", 'S', "Valeview Glass", "200 shares", 36},
      {"WSTR", 'S', "Westerly Shipping", "100 shares", 25},
      {"YUKN", 'S', "Yukon Gold Fields", "2000 shares", 6},
      {"PENY", 'S', "Penny Lane Exploration", "5000 shares", 2},
      {"MICR", 'S', "Microdyne Devices", "1000 shares", 8},
      {"NEWCO", 'S', "Newco Holdings (new issue)", "100 shares", 0},
      {"UST893", 'B', "US Treasury 8% 1993", "10 bonds", 99},
      {"UST998", 'B', "US Treasury 9% 1998", "10 bonds", 101},
      {"UST796", 'B', "US Treasury 7 1/4% 1996", "20 bonds", 95},
      {"MUNI02", 'B', "State Highway 7% 2002", "15 bonds", 92},
      {"CASCB", 'B', "Cascade Rail 9 1/2% 1999", "5 bonds", 97},
      {"TIDEB", 'B', "Tidewater Oil 10% 1997", "5 bonds", 103},
      {"FAIRB", 'B', "Fairhaven Bancorp 8 3/4% 2001", "10 bonds", 94},
      {"GNMA9", 'B', "Mortgage pool 9% 2016", "25 bonds", 98},
      {"CASH", 'A', "Money market account", "cash", 0},
      {"SAVINGS", 'A', "Savings account", "cash", 0},
      {"OLDCO", 'Z', "Oldco Manufacturing (sold)", "closed", 19},
      {"GONE", 'Z', "Gone Airways (sold)", "closed", 9},
      {"AMBR", 'w', "Amber Instruments", "watch list", 0},
      {"BOLT", 'w', "Bolt Fasteners", "watch list", 0},
  };
  return positions;
}

// For example, 792 gives 12 and 24/64, and halving while the numerator is even gives 12/32, 6/16
// and then "12 3/8"; 108 gives "1 11/16". The loop ends because a nonzero numerator is odd after
// at most five halvings.
std::string priceText(int sixtyFourths) {
  int whole = sixtyFourths / 64, numerator = sixtyFourths % 64, denominator = 64;
  if (numerator == 0) return std::to_string(whole);
  while (numerator % 2 == 0) {
    numerator /= 2;
    denominator /= 2;
  }
  return std::to_string(whole) + " " + std::to_string(numerator) + "/" +
         std::to_string(denominator);
}

namespace {

// Prices under 10 move in 64ths, others in 8ths, so that every price
// text fits its 7 characters.
int tick(int price) { return price < 10 * 64 ? 1 : 8; }

// Clamps to 1 through 999 whole units and then truncates down to the tick at that price. For
// example, 1003 64ths is above 640, so its tick is 8 and it becomes 1000; prices under 10 have
// tick 1 and are unchanged.
int roundToTick(int price) {
  price = std::clamp(price, 64, 999 * 64);  // 1 to 999: longer texts would not fit
  return price / tick(price) * tick(price);
}

// Pads the number with blanks on the left to `width`, so the volume sits flush right in its field.
std::string rightAligned(long long number, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%*lld", width, number);
  return buffer;
}

// Writes the month-first form with a four-digit year, as in 03-15-1989, which the history records
// use.
std::string mmddyyyy(std::chrono::year_month_day day) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02u-%02u-%04d", static_cast<unsigned>(day.month()),
                static_cast<unsigned>(day.day()), static_cast<int>(day.year()));
  return buffer;
}

// One position's history: a random walk from its start price.
void appendHistory(const DemoPosition& position, std::mt19937& random,
                   std::vector<std::string>& out) {
  using namespace std::chrono;
  // Bonds take half the close step of stocks and have much smaller volumes.
  const bool bond = position.kind == 'B';
  int close = position.startPrice * 64;
  // Every weekday from 01-02-1987 through 12-31-1991 inclusive, with no holidays skipped.
  for (sys_days day = sys_days(1987y / January / 2); day <= sys_days(1991y / December / 31);
       day += days(1)) {
    if (weekday(day) == Saturday || weekday(day) == Sunday) continue;
    // The tick is taken from the previous close, so the step size changes when a price crosses 10.
    const int previous = close, step = tick(previous);
    // random() % 5 - 2 moves the open by -2 to +2 ticks from the previous close. The close then
    // moves -4 to +4 ticks from the open, doubled for stocks, and the high and low widen the day's
    // range by 0 to 2 ticks. The number and order of the random() calls decide every later value.
    const int open = roundToTick(previous + (static_cast<int>(random() % 5) - 2) * step);
    close = roundToTick(open + (static_cast<int>(random() % 9) - 4) * step * (bond ? 1 : 2));
    const int high = roundToTick(std::max(open, close) + static_cast<int>(random() % 3) * step);
    const int low = roundToTick(std::min(open, close) - static_cast<int>(random() % 3) * step);
    // Bonds trade 10 to 499; stocks trade 100 times 50 to 9049, that is 5000 to 904900.
    const long long volume = bond ? 10 + random() % 490 : 100 * (50 + random() % 9000);
    using recordmanager::kHistoryFields, recordmanager::placeOf, recordmanager::putField;
    // Starts blank at the history record length, so any field not put below stays blank.
    std::string record(recordmanager::recordLengthOf(kHistoryFields), ' ');
    putField(record, placeOf(kHistoryFields, "symbol"), position.symbol);
    putField(record, placeOf(kHistoryFields, "date"), mmddyyyy(year_month_day(day)));
    // quoteA is the close, quoteB the open, quoteC the previous close, quoteD the high and quoteE
    // the low.
    putField(record, placeOf(kHistoryFields, "quoteA"), priceText(close));
    putField(record, placeOf(kHistoryFields, "quoteB"), priceText(open));
    putField(record, placeOf(kHistoryFields, "quoteC"), priceText(previous));
    putField(record, placeOf(kHistoryFields, "quoteD"), priceText(high));
    putField(record, placeOf(kHistoryFields, "quoteE"), priceText(low));
    constexpr recordmanager::FieldPlace amount = placeOf(kHistoryFields, "amount");
    putField(record, amount, rightAligned(volume, static_cast<int>(amount.width)));
    out.push_back(std::move(record));
  }
}

}  // namespace

std::vector<std::string> demoHistory() {
  // A constant seed makes every call return the same records.
  std::mt19937 random(1989);
  std::vector<std::string> records;
  for (const DemoPosition& position : demoPositions()) {
    // Positions with start price 0, such as the cash accounts and the watch list, get no history.
    if (position.startPrice > 0) appendHistory(position, random, records);
  }
  return records;
}

}  // namespace pf::pfdata
