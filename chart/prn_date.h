#ifndef PF_CHART_PRN_DATE_H_
#define PF_CHART_PRN_DATE_H_

#include <optional>
#include <string>
#include <string_view>

namespace pf::chart {

// A .PRN file gives a date as yymmdd, with the century left out. Years
// 00-49 are read as 2000-2049 and years 50-99 as 1950-1999: the suite's
// histories begin in the 1980s, and a pivot at 50 leaves room on both
// sides.
inline constexpr int kCenturyPivot = 50;

struct CalendarDate {
  int year = 1950;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  bool operator==(const CalendarDate&) const = default;
};

// The full year of a two-digit year `yy` (0-99) by the century pivot.
int fullYear(int yy);

// The date of six characters yymmdd; nullopt unless they are six digits
// naming a day of the calendar (02-29 only in leap years).
std::optional<CalendarDate> readYymmdd(std::string_view text);

// A date as the suite's users write one: mm-dd-yyyy (its own way, as in
// the records) or yyyy-mm-dd (ISO), a year from 1000 to 9999; nullopt for
// anything else or a day that is not in the calendar.
std::optional<CalendarDate> readDateText(std::string_view text);

// Days since 01-01-1970 (negative before), so that dates compare and
// subtract as numbers; and back.
int dayNumber(const CalendarDate& date);
CalendarDate dateOfDay(int dayNumber);

// "mm-dd-yyyy", the suite's way of writing a date.
std::string dateText(int dayNumber);

// "Jan" ... "Dec". REQUIRES: 1 <= month <= 12.
std::string_view monthName(int month);

}  // namespace pf::chart

#endif  // PF_CHART_PRN_DATE_H_
