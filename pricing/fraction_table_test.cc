/*
 * Checks that the table holds each fraction once, in the order indexOf computes, with half-up
 * decimals. It also checks that lookUpFraction finds every entry and rejects texts of other
 * widths, alignments or terms.
 */
#include "pricing/fraction_table.h"

#include <gtest/gtest.h>

#include <set>

namespace pf::pricing {
namespace {

TEST(FractionTableTest, HoldsEveryLowestTermsFractionOnceInTheOrderTried) {
  const auto& table = fractionTable();
  std::set<std::string_view> seen;
  for (const auto& entry : table) EXPECT_TRUE(seen.insert(entry.fraction).second) << entry.fraction;
  EXPECT_EQ(table[0].fraction, "1/8");
  EXPECT_EQ(table[6].fraction, "7/8");
  // Each group starts where indexOf puts numerator 1: 7, 15 and 31; 63/64 lands on 31 + 63/2 = 62,
  // the last entry.
  EXPECT_EQ(table[7].fraction, " 1/16");
  EXPECT_EQ(table[15].fraction, " 1/32");
  EXPECT_EQ(table[31].fraction, " 1/64");
  EXPECT_EQ(table[62].fraction, "63/64");
}

TEST(FractionTableTest, DecimalsAreRoundedHalfUp) {
  const std::pair<const char*, const char*> cases[] = {
      {"1/8", ".125"},    {"1/4", ".250"},    {"1/2", ".500"},    {"7/8", ".875"},
      {" 1/16", ".0625"}, {"11/16", ".6875"}, {" 1/32", ".0313"}, {" 5/32", ".1563"},
      {"31/32", ".9688"}, {" 1/64", ".0156"}, {" 3/64", ".0469"}, {"63/64", ".9844"},
  };
  for (const auto& [fraction, decimal] : cases) EXPECT_EQ(lookUpFraction(fraction), decimal);
  for (const auto& entry : fractionTable())
    EXPECT_EQ(lookUpFraction(entry.fraction), entry.decimal);
}

TEST(FractionTableTest, FractionsNotInLowestTermsOrOtherDenominatorsAreAbsent) {
  for (const char* fraction : {"2/8", "4/8", "6/8", " 2/16", "16/32", " 3/10", " 3/17", "9/8",
                               "1/16", "3/16 ", "17/16", "03/16", " 3/1a", "1/0"}) {
    EXPECT_TRUE(lookUpFraction(fraction).empty()) << fraction;
  }
}

}  // namespace
}  // namespace pf::pricing
