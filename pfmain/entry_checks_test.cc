/*
 * Tests the entry checks on typed text: blank prices, the stored form of rounded and fractional
 * prices and the wording of a refusal, the limits of amounts, both date layouts with leap days and
 * the year range, and symbols that could not name an export file.
 */
#include "pfmain/entry_checks.h"

#include <gtest/gtest.h>

namespace pf::pfmain {
namespace {

// Prices are checked by the export's rules (pricing's own tests); here,
// that blank is no price and that a refusal says what to type.
TEST(EntryChecksTest, PricesAsTyped) {
  EXPECT_EQ(priceProblem("  "), "");
  EXPECT_EQ(storedPrice(" "), "");
  EXPECT_EQ(priceProblem(" 1234.5678"), "");
  EXPECT_EQ(storedPrice(" 1234.5678"), "1234.57");
  // The stored fraction keeps no blank between whole number and fraction.
  EXPECT_EQ(storedPrice("12 11/16"), "1211/16");
  EXPECT_EQ(priceProblem(" abc "), "abc: not a price (type 12.5 or 12 3/8)");
  EXPECT_NE(priceProblem("12 3/7"), "");
}

TEST(EntryChecksTest, Amounts) {
  // "12345678901" is 11 characters, just at the limit.
  for (const char* good : {"", "1500", "-2.25", "12345678901"})
    EXPECT_EQ(amountProblem(good), "") << good;
  for (const char* bad : {"1,500", "1e5", "--1", "123456789012", "-"}) {
    EXPECT_NE(amountProblem(bad), "") << bad;
  }
}

TEST(EntryChecksTest, DatesAreStoredMonthFirst) {
  struct Case {
    const char* typed;
    const char* stored;  // null when refused
  };
  // Refused here: 2023 has no February 29, month 13, slashes, 1949 below the range, single-digit
  // fields, and blank.
  for (const Case& c :
       {Case{"12-13-2026", "12-13-2026"}, Case{"2026-12-13", "12-13-2026"},
        Case{"02-29-2024", "02-29-2024"}, Case{"02-29-2023", nullptr}, Case{"13-01-2026", nullptr},
        Case{"12/13/2026", nullptr}, Case{"01-01-1949", nullptr}, Case{"12-31-2049", "12-31-2049"},
        Case{"1-1-2026", nullptr}, Case{"", nullptr}}) {
    std::string stored;
    const std::string problem = dateProblem(c.typed, stored);
    // A problem is empty exactly when a stored form is expected.
    EXPECT_EQ(problem.empty(), c.stored != nullptr) << c.typed << ": " << problem;
    if (c.stored) {
      EXPECT_EQ(stored, c.stored) << c.typed;
    }
  }
}

TEST(EntryChecksTest, SymbolsThatNameAnExportFile) {
  for (const char* good : {"IBM", "BRK.B", "T"}) EXPECT_EQ(symbolProblem(good), "") << good;
  for (const char* bad : {"", "   ", "TOOLONG1", "A/B", "A B", "C:", "...", "X*"}) {
    EXPECT_NE(symbolProblem(bad), "") << bad;
  }
}

}  // namespace
}  // namespace pf::pfmain
