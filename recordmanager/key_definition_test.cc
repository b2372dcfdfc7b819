/*
 * Checks which mm-dd-yyyy texts isCalendarDate accepts, and that encodeKey orders a text-then-date
 * key by the text first, then by year, month and day, with a short value placed first.
 */
#include "recordmanager/key_definition.h"

#include <gtest/gtest.h>

namespace pf::recordmanager {
namespace {

TEST(KeyDefinitionTest, CalendarDates) {
  for (const char* good : {"01-01-1989", "12-31-1988", "02-29-1988", "02-29-2000", "09-30-2024"}) {
    EXPECT_TRUE(isCalendarDate(good)) << good;
  }
  // 02-29-1900 is refused because 1900 is divisible by 100 but not by 400, so February has 28 days
  // that year.
  for (const char* bad : {"02-29-1900", "02-30-1988", "13-01-1989", "00-10-1989", "04-31-1989",
                          "1-2-1989  ", "01/02/1989", "01-02-89  ", "00-00-0000", "01-01-198x"}) {
    EXPECT_FALSE(isCalendarDate(bad)) << bad;
  }
}

TEST(KeyDefinitionTest, DateSegmentsOrderByYearMonthDayAndShortValuesComeFirst) {
  const KeyDefinition key{2, {{0, 3, SegmentType::kText}, {3, kDateLength, SegmentType::kDate}}};
  // Each value must sort after the one before it. The bare "AB" is padded with zero bytes, so
  // "AB\0" precedes "AB ". "12-31-1988" precedes "01-01-1989" because the year leads the sort
  // form. "AC" beats every "AB" because the text segment is compared first.
  const char* ascending[] = {"AB",
                             "AB 00-00-0000",
                             "AB 12-31-1988",
                             "AB 01-01-1989",
                             "AB 02-01-1989",
                             "AB 02-02-1989",
                             "AC 01-01-1900"};
  for (std::size_t i = 1; i < std::size(ascending); ++i) {
    EXPECT_LT(encodeKey(key, ascending[i - 1]), encodeKey(key, ascending[i])) << ascending[i];
  }
}

}  // namespace
}  // namespace pf::recordmanager
