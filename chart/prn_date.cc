/*
 * Converts between the text dates of .PRN files and users, calendar dates, and day counts.
 * readYymmdd and readDateText read fixed-width digit fields with twoDigits and check the day
 * against the month's length only once the year is known. dayNumber and dateOfDay map a date to a
 * count of days and back, so dates compare and subtract as integers. dateText and monthName write
 * dates back out for display.
 */
#include "chart/prn_date.h"

#include <cstdio>

namespace pf::chart {
namespace {

// Gregorian rule: 1900 is not a leap year (divisible by 100), while 2000 is (divisible by 400).
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month must be 1-12, because kDays is indexed by month - 1; both readers check the month before
  // they call this.
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Callers have already checked the text's length, so at + 1 is inside it; a non-digit gives -1,
// which the callers' range checks reject.
int twoDigits(std::string_view text, std::size_t at) {
  const char a = text[at], b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

}  // namespace

// For example, 49 gives 2049 and 50 gives 1950.
int fullYear(int yy) { return yy < kCenturyPivot ? 2000 + yy : 1900 + yy; }

std::optional<CalendarDate> readYymmdd(std::string_view text) {
  if (text.size() != 6) return std::nullopt;
  const int yy = twoDigits(text, 0), mm = twoDigits(text, 2), dd = twoDigits(text, 4);
  // The upper bound on the day waits for the full year, since February depends on it.
  if (yy < 0 || mm < 1 || mm > 12 || dd < 1) return std::nullopt;
  const CalendarDate date{fullYear(yy), mm, dd};
  if (dd > daysInMonth(date.year, mm)) return std::nullopt;
  return date;
}

std::optional<CalendarDate> readDateText(std::string_view text) {
  if (text.size() != 10) return std::nullopt;
  // "1989-03-15" has dashes at 4 and 7, and "03-15-1989" has them at 2 and 5; no ten-character
  // text has both, so this one test picks the layout.
  const bool iso = text[4] == '-' && text[7] == '-';
  if (!iso && (text[2] != '-' || text[5] != '-')) return std::nullopt;
  const std::string_view year = iso ? text.substr(0, 4) : text.substr(6, 4);
  const int century = twoDigits(year, 0), yy = twoDigits(year, 2);
  const int mm = twoDigits(text, iso ? 5 : 0), dd = twoDigits(text, iso ? 8 : 3);
  // century < 10 refuses years below 1000; for example, "0989" gives century 9.
  if (century < 10 || yy < 0 || mm < 1 || mm > 12 || dd < 1) return std::nullopt;
  const CalendarDate date{century * 100 + yy, mm, dd};
  if (dd > daysInMonth(date.year, mm)) return std::nullopt;
  return date;
}

// The civil calendar counted in days, in eras of 400 years that begin on
// the first of March, so that the leap day ends a year.
int dayNumber(const CalendarDate& date) {
  // January and February count as months 11 and 12 of the year before.
  const int year = date.month <= 2 ? date.year - 1 : date.year;
  // Floor division, so that a negative year falls into the era below zero.
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = year - era * 400;
  // Months are counted from March = 0; (153 * m + 2) / 5 gives the days before month m. For
  // example, 15 March gives m = 0 and dayOfYear 14.
  const int dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 146097 days make 400 years; subtracting 719468 makes 01-01-1970 day 0.
  return era * 146097 + dayOfEra - 719468;
}

CalendarDate dateOfDay(int dayNumber) {
  const int z = dayNumber + 719468;
  // Floor division again, so that days before the epoch era get a negative era.
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int dayOfEra = z - era * 146097;
  // Each subtraction undoes the leap-day corrections at 4, 100 and 400 years, giving the year
  // within the era.
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int mp = (5 * dayOfYear + 2) / 153;
  const int day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const int month = mp < 10 ? mp + 3 : mp - 9;
  // A January or February date belongs to the civil year after the March-based one.
  const int year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

std::string dateText(int day) {
  const CalendarDate date = dateOfDay(day);
  char text[16];
  // For example, 15 March 1989 gives "03-15-1989".
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
  return text;
}

std::string_view monthName(int month) {
  static constexpr std::string_view kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return kNames[month - 1];
}

}  // namespace pf::chart
