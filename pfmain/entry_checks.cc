/*
 * Checks what is typed into pfmain's fields and gives the text to store for it: prices go to
 * pricing::checkPriceEntry, amounts and dates are parsed here with the digit helpers, and symbols
 * are held against characters a file name cannot have. The checks trim the typed text first and
 * return an empty string to accept it, else a message. dateProblem() also gives the mm-dd-yyyy
 * form, and storedDate() makes that form from a time.
 */
#include "pfmain/entry_checks.h"

#include <cstdio>

#include "pfmain/text_field.h"
#include "pricing/price_entry.h"

namespace pf::pfmain {
namespace {

constexpr std::size_t kAmountWidth = 11;

// True for an empty string, so callers check lengths or emptiness themselves.
bool allDigits(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Callers pass only 2 or 4 checked digits, so the result stays at most 9999.
int number(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

// A number of digits with at most one point and at least one digit.
bool isDecimal(std::string_view text) {
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) return !text.empty() && allDigits(text);
  const std::string_view whole = text.substr(0, point), part = text.substr(point + 1);
  // Either side of the point may be empty, but not both: ".25" and "12." pass, a lone "." does
  // not.
  return allDigits(whole) && allDigits(part) && whole.size() + part.size() > 0;
}

// 2024 and 2000 are leap years, 1900 is not.
bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12; dateProblem() tests that before calling, and the || there stops
  // before daysIn() for a bad month.
  return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::string priceProblem(std::string_view text) {
  const std::string_view price = trimmed(text);
  if (price.empty()) return {};
  const pricing::PriceEntry entry = pricing::checkPriceEntry(price);
  if (entry.accepted()) return {};
  std::string problem = std::string(price) + ": " + std::string(entry.refusal);
  // Only the plain not-a-price refusal gets the hint of what to type.
  if (entry.refusal == pricing::kNotAPrice) problem += " (type 12.5 or 12 3/8)";
  return problem;
}

std::string storedPrice(std::string_view text) {
  const std::string_view price = trimmed(text);
  // Meant for text priceProblem() accepts: " 1234.5678" stores "1234.57", "12 11/16" stores
  // "1211/16".
  return price.empty() ? std::string() : pricing::checkPriceEntry(price).stored;
}

std::string amountProblem(std::string_view text) {
  std::string_view amount = trimmed(text);
  if (amount.empty()) return {};
  // The limit counts a leading minus: "-1234567890" (11 characters) passes, "123456789012" (12)
  // does not.
  if (amount.size() > kAmountWidth) return "an amount is at most 11 characters";
  // With the minus gone, "-" leaves an empty string and "--1" leaves "-1", both of which
  // isDecimal() refuses.
  if (amount.front() == '-') amount.remove_prefix(1);
  if (isDecimal(amount)) return {};
  return std::string(trimmed(text)) + " is no amount: type a number (1500, 2.25)";
}

std::string dateProblem(std::string_view text, std::string& stored) {
  const std::string_view date = trimmed(text);
  std::string_view month, day, year;
  // The layout is told by where the dashes are: positions 2 and 5 for 12-13-2026, 4 and 7 for
  // 2026-12-13; "1-1-2026" has neither and is refused.
  if (date.size() == 10 && date[2] == '-' && date[5] == '-') {
    month = date.substr(0, 2), day = date.substr(3, 2), year = date.substr(6, 4);
  } else if (date.size() == 10 && date[4] == '-' && date[7] == '-') {
    year = date.substr(0, 4), month = date.substr(5, 2), day = date.substr(8, 2);
  } else {
    return std::string(date) + " is no date: type mm-dd-yyyy (12-31-2026) or yyyy-mm-dd";
  }
  if (!allDigits(month) || !allDigits(day) || !allDigits(year)) {
    return std::string(date) + " is no date: type mm-dd-yyyy (12-31-2026) or yyyy-mm-dd";
  }
  const int m = number(month), d = number(day), y = number(year);
  // Calendar before range: 02-29-2023 is no day of the calendar, while 01-01-1949 is a real day
  // refused only for its year.
  if (m < 1 || m > 12 || d < 1 || d > daysIn(m, y)) {
    return std::string(date) + " is not a day of the calendar";
  }
  if (y < 1950 || y > 2049) {
    return std::string(date) + ": only years 1950 to 2049 (the charts give the year in two digits)";
  }
  // `stored` is written only on success, from the typed digits, so leading zeros stay.
  stored = std::string(month) + "-" + std::string(day) + "-" + std::string(year);
  return {};
}

std::string storedDate(std::time_t when) {
  std::tm local{};
  // localtime_r gives a month from 0 and years since 1900, hence the +1 and +1900.
  localtime_r(&when, &local);
  char text[48];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  return text;
}

std::string symbolProblem(std::string_view text) {
  const std::string_view symbol = trimmed(text);
  if (symbol.empty()) return "a symbol is needed";
  if (symbol.size() > 7) return "a symbol is at most 7 characters";
  // Refuses names of only dots, such as "..."; one with other characters, like ".A", passes.
  if (symbol.find_first_not_of('.') == std::string_view::npos) {
    return std::string(symbol) + ": a symbol names its export file, and cannot be only dots";
  }
  // Blanks inside are refused here; those at either end were trimmed away.
  if (symbol.find_first_of("\\/:*?\"<>| ") != std::string_view::npos) {
    return std::string(symbol) + ": names a file; no blank or \\ / : * ? \" < > | in it";
  }
  return {};
}

}  // namespace pf::pfmain
