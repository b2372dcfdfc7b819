// Writes a history CSV for pfdata import to standard output: RECORDS
// records over SYMBOLS symbols, day by day (every symbol's record of one
// weekday, then the next weekday), the order in which a daily-kept
// history grows.
//
// usage: rm_history_csv RECORDS SYMBOLS

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tools/pfdata/demo_history.h"

namespace {

std::string symbolName(int index) {
  std::string name = "S";
  for (int i = 0; i < 3; ++i, index /= 26) name += static_cast<char>('A' + index % 26);
  return name;
}

std::string dateText(std::chrono::sys_days day) {
  std::chrono::year_month_day date(day);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02u-%02u-%04d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: rm_history_csv RECORDS SYMBOLS\n", stderr);
    return 2;
  }
  const long records = std::atol(argv[1]);
  const int symbols = std::atoi(argv[2]);
  std::mt19937 random(72);
  std::vector<int> price(symbols, 40 * 64);
  std::puts("symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount");
  using namespace std::chrono;
  sys_days day = sys_days(1950y / January / 2);
  for (long written = 0; written < records; day += days(1)) {
    if (weekday(day) == Saturday || weekday(day) == Sunday) continue;
    const std::string date = dateText(day);
    for (int s = 0; s < symbols && written < records; ++s, ++written) {
      int& p = price[s];
      p = std::max(64, std::min(900 * 64, p + (static_cast<int>(random() % 9) - 4) * 8));
      const std::string close = pf::pfdata::priceText(p);
      std::printf("%s,%s,%s,%s,%s,%s,%s,%lu\n", symbolName(s).c_str(), date.c_str(), close.c_str(),
                  close.c_str(), close.c_str(), pf::pfdata::priceText(p + 8).c_str(),
                  pf::pfdata::priceText(p - 8).c_str(), 100 * (1 + random() % 90000));
    }
  }
  return 0;
}
