/*
 * Tests the date functions: the century pivot of two-digit years, the refusal of impossible or
 * malformed dates, the day count's anchor and leap rules with a round trip across the pivot's
 * hundred years, and both ways users write dates.
 */
#include "chart/prn_date.h"

#include <gtest/gtest.h>

namespace pf::chart {
namespace {

// The cases sit on both sides of the pivot, where 49 and 50 switch centuries.
TEST(PrnDate, TwoDigitYearsPivotAtFifty) {
  const struct {
    const char* yymmdd;
    int year;
  } cases[] = {
      {"000101", 2000}, {"491231", 2049}, {"500101", 1950}, {"890315", 1989}, {"991231", 1999}};
  for (const auto& c : cases) {
    const auto date = readYymmdd(c.yymmdd);
    ASSERT_TRUE(date) << c.yymmdd;
    EXPECT_EQ(date->year, c.year) << c.yymmdd;
  }
}

TEST(PrnDate, OnlyDaysOfTheCalendarAreRead) {
  EXPECT_EQ(readYymmdd("000229"), (CalendarDate{2000, 2, 29}));  // 2000 is a leap year
  // They cover 29 Feb 2001, 30 February, month 13, month 0, day 0, 31 April, a letter, a space,
  // seven and five characters, and a sign.
  for (const char* bad : {"010229", "890230", "891301", "890001", "890100", "890431", "89031a",
                          " 90315", "8903150", "89031", "-90315"}) {
    EXPECT_FALSE(readYymmdd(bad)) << bad;
  }
}

TEST(PrnDate, DayNumbersCountCalendarDays) {
  EXPECT_EQ(dayNumber({1970, 1, 1}), 0);
  // 2000 is a leap year, so 28 Feb to 1 Mar is two days; in 1900 it is one.
  EXPECT_EQ(dayNumber({2000, 3, 1}) - dayNumber({2000, 2, 28}), 2);
  EXPECT_EQ(dayNumber({1900, 3, 1}) - dayNumber({1900, 2, 28}), 1);
  // Steps of 17 days sample about 2150 days across 1950-2049.
  for (int day = dayNumber({1950, 1, 1}); day <= dayNumber({2049, 12, 31}); day += 17) {
    EXPECT_EQ(dayNumber(dateOfDay(day)), day);
  }
  EXPECT_EQ(dateText(dayNumber({1989, 3, 15})), "03-15-1989");
}

TEST(PrnDate, DatesAsUsersWriteThem) {
  struct Case {
    const char* text;
    std::optional<CalendarDate> date;
  } cases[] = {
      {"03-15-1989", CalendarDate{1989, 3, 15}},
      {"1989-03-15", CalendarDate{1989, 3, 15}},
      {"02-29-2000", CalendarDate{2000, 2, 29}},
      {"02-29-1900", std::nullopt},
      {"1989-3-15", std::nullopt},
      {"15-03-1989", std::nullopt},
      {"03/15/1989", std::nullopt},
      {"890315", std::nullopt},
      {"0989-03-15", std::nullopt},
      {"03-15-1989 ", std::nullopt},
      {"", std::nullopt},
  };
  // "1989-3-15" is nine characters long, "0989" fails the century check, and the trailing space
  // makes the text eleven characters.
  for (const auto& c : cases) EXPECT_EQ(readDateText(c.text), c.date) << c.text;
}

}  // namespace
}  // namespace pf::chart
