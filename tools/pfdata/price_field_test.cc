/*
 * Table-driven checks of priceFieldText cover which prices are accepted, the text each becomes,
 * when rounding is reported and the phrase given for each refusal. Further checks cover
 * quoteColumns mapping header names onto history fields, with its errors for duplicate and missing
 * columns.
 */
#include "tools/pfdata/price_field.h"

#include <gtest/gtest.h>

#include "tools/pfdata/quote_columns.h"

namespace pf::pfdata {
namespace {

TEST(PriceFieldTest, PricesAreCheckedAndLongDecimalsRoundedToFit) {
  struct Case {
    const char* value;
    const char* text;  // null: refused
    bool rounded;
    const char* why;
  };
  // Rounding keeps the field at 7 characters: "185.559998" becomes "185.560" with its trailing
  // zero, and "99999.99" carries to "100000", while "9999999.5" would carry to eight digits and is
  // refused. "12 11/16" is eight characters and loses its blank, but "123 11/16" is eight even
  // without it and is refused.
  const Case cases[] = {
      {"101", "101", false, ""},
      {" 12.50 ", "12.50", false, ""},
      {".5", ".5", false, ""},
      {"12 3/8", "12 3/8", false, ""},
      {"1 11/16", "1 11/16", false, ""},
      {"3/8", "3/8", false, ""},
      {"1234.5678", "1234.57", true, ""},
      {"185.559998", "185.560", true, ""},
      {"0.99999999", "1.00000", true, ""},
      {"99999.99", "100000", true, ""},  // carried into the whole number
      {"123456.78", "123457", true, ""},
      {"9999999.5", nullptr, false, "is too long"},
      {"12345678", nullptr, false, "is too long"},
      {"12 11/16", "1211/16", false, ""},  // the export reads it so
      {"123 11/16", nullptr, false, "is too long"},
      {"", nullptr, false, "is blank"},
      {"abc", nullptr, false, "is not a price"},
      {"12a", nullptr, false, "is not a price"},
      {"12 2/8", nullptr, false, "has a fraction not in lowest terms"},
      {"12 3/10", nullptr, false, "has a fraction not in lowest terms or not halves to 64ths"},
      {"12 9/8", nullptr, false, "has a fraction of 1 or more"},
      {" \t ", nullptr, false, "is blank"},
      {"1 2 3", nullptr, false, "is not a price"},
      {"3/8 1", nullptr, false, "is not a price"},
      {"1.2.3", nullptr, false, "is not a price"},
      {"-5", nullptr, false, "is not a price"},
      {".", nullptr, false, "is not a price"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string text, why;
    bool rounded = false;
    // A case counts as a success exactly when it expects a text.
    EXPECT_EQ(priceFieldText(c.value, text, rounded, why), c.text != nullptr);
    if (c.text) {
      EXPECT_EQ(text, c.text);
      EXPECT_EQ(rounded, c.rounded);
    } else {
      // The expected phrase is matched as a substring of why, so a case may give only its start.
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
  }
}

TEST(QuoteColumnsTest, HeaderNamesMapOntoHistoryFieldsInAnyCaseAndOrder) {
  std::vector<std::string> fields;
  std::string error;
  ASSERT_TRUE(
      quoteColumns({"Date", "Open", "High", "Low", "Close", "Adj Close", "Volume"}, fields, error));
  // Adj Close fills nothing and so maps to an empty entry; the result keeps the header's column
  // order.
  EXPECT_EQ(fields, (std::vector<std::string>{"date", "quoteB", "quoteD", "quoteE", "quoteA", "",
                                              "amount"}));
  // Blanks around a name and letter case are ignored, and the columns may come in any order.
  ASSERT_TRUE(quoteColumns({" close/last ", "VOL.", "DATE"}, fields, error));
  EXPECT_EQ(fields, (std::vector<std::string>{"quoteA", "amount", "date"}));

  // Close and Last both map to quoteA; the error names the earlier column first.
  EXPECT_FALSE(quoteColumns({"Date", "Close", "Last"}, fields, error));
  EXPECT_EQ(error, "columns \"Close\" and \"Last\" would both fill quoteA");
  EXPECT_FALSE(quoteColumns({"Date", "Adj Close"}, fields, error));
  EXPECT_NE(error.find("needs a Close column"), std::string::npos);
  // Day is not a known name, so no column fills date.
  EXPECT_FALSE(quoteColumns({"Day", "Close"}, fields, error));
  EXPECT_EQ(error, "a quote file needs a Date column");
}

}  // namespace
}  // namespace pf::pfdata
