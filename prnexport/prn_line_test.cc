/*
 * Tests the .PRN line of a history record. Each value must land in fixed columns of a 60-column
 * line that ends in CR LF. Building the line must show nothing, and showing its findings
 * afterwards must match converting the two prices directly.
 */
#include "prnexport/prn_line.h"

#include <gtest/gtest.h>

#include "prnexport/suite_builder.h"
#include "tests/test_util.h"

namespace pf::prnexport {
namespace {

// A fresh PriceConversions is used for each line, so no conversion remembered from another case
// answers this one.
std::string lineOf(console::Console& console, const HistoryRow& row) {
  HistoryRecord record;
  const std::string bytes = historyRecordOf(row);
  std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
  PrnLine line;
  PriceConversions prices;
  showPrnLineFindings(console, record, buildPrnLine(prices, record, line));
  return std::string(line.text());
}

// A 60-column line with each text written from its 1-based column.
std::string columns(std::initializer_list<std::pair<int, std::string>> texts) {
  std::string line(60, ' ');
  // Columns are 1-based, hence the column - 1 offset into the string.
  for (const auto& [column, text] : texts) line.replace(column - 1, text.size(), text);
  return line;
}

TEST(PrnLineTest, PlacesEachValueInItsColumns) {
  pf::testing::TestMachine tm;
  // In each case the fourth row field appears converted from column 11, the fifth from column 23,
  // the third as written from column 35, and the amount from column 48; "12 3/8" becomes 12.375,
  // while the unreduced "12 2/8" leaves its columns blank.
  const std::pair<HistoryRow, std::string> cases[] = {
      {{"IBM", "03-15-1989", "12 3/8", "12 3/8", "1 11/16", "   1500"},
       columns({{1, "890315"}, {11, "12.375"}, {23, "1.6875"}, {35, "12 3/8"}, {48, " 1500"}})},
      {{"IBM", "12-31-2001", "", "12 2/8", "101", ""},
       columns({{1, "011231"}, {23, "101"}, {48, " 0"}})},
      {{"IBM", "01-02-1990", "1234567", "1234567", " 63/64", "12345678"},
       columns({{1, "900102"}, {11, "1234567"}, {23, ".9844"}, {35, "1234567"}, {48, " 1.235E7"}})},
      {{"IBM", "07-04-1991", "5", "5", "5", " -99999.99 "},
       columns({{1, "910704"}, {11, "5"}, {23, "5"}, {35, "5"}, {48, "-99999.9"}})},
      // Decimal prices are written as they stand, without their blanks.
      {{"IBM", "03-15-2024", " 185.56", "12.50", " .75", "10"},
       columns({{1, "240315"}, {11, "12.50"}, {23, ".75"}, {35, " 185.56"}, {48, " 10"}})},
  };
  for (const auto& [row, expected] : cases) {
    const std::string line = lineOf(tm.console, row);
    // Sixty columns plus the two-byte CR LF end.
    ASSERT_EQ(line.size(), 62u);
    EXPECT_EQ(line.substr(0, 60), expected);
    EXPECT_EQ(line.substr(60), "\r\n");
  }
}

// The line is built without a word on the screen; what its conversions
// found, shown afterwards, is what converting its two prices shows.
TEST(PrnLineTest, RejectedPricesAreReturnedAndShownAsConvertingShowsThem) {
  const struct {
    const char* quoteD;
    const char* quoteE;
    bool firstRejected, secondRejected;
  } cases[] = {
      {"12 3/8", "101", false, false},
      {"12 2/8", "5", true, false},
      {"5", "1.2.3", false, true},
      {"", "3/10", true, true},
  };
  for (const auto& c : cases) {
    HistoryRecord record;
    const std::string bytes = historyRecordOf({"IBM", "03-15-1989", "1", c.quoteD, c.quoteE, "1"});
    std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
    // A new machine is used for each case, so tones and row 25 from earlier cases cannot carry
    // over.
    pf::testing::TestMachine built;
    // The cursor is hidden first, so that making it visible is something the comparison can see.
    built.display.cursor.visible = false;
    PrnLine line;
    PriceConversions prices;
    const PrnLineFindings findings = buildPrnLine(prices, record, line);
    EXPECT_EQ(findings.first.priceRejected, c.firstRejected) << c.quoteD;
    EXPECT_EQ(findings.second.priceRejected, c.secondRejected) << c.quoteE;
    EXPECT_EQ(findings.anyRejected(), c.firstRejected || c.secondRejected);
    // Building alone must neither beep nor touch the cursor.
    EXPECT_TRUE(built.backend.tones().empty()) << c.quoteD << ' ' << c.quoteE;
    EXPECT_FALSE(built.display.cursor.visible);
    showPrnLineFindings(built.console, record, findings);

    // This is the reference: the same two prices converted straight onto a second machine, whose
    // message row, tones and cursor the shown findings must reproduce.
    pf::testing::TestMachine converted;
    converted.display.cursor.visible = false;
    convertPrice(converted.console, record.quoteD());
    convertPrice(converted.console, record.quoteE());
    EXPECT_EQ(built.row(25), converted.row(25)) << c.quoteD << ' ' << c.quoteE;
    EXPECT_EQ(built.backend.tones(), converted.backend.tones());
    EXPECT_EQ(built.display.cursor.visible, converted.display.cursor.visible);
    EXPECT_EQ(built.display.cursor.row, converted.display.cursor.row);
    EXPECT_EQ(built.display.cursor.column, converted.display.cursor.column);
  }
}

}  // namespace
}  // namespace pf::prnexport
