/*
 * Tests checkPriceEntry against the export's own reading. Each accepted case checks the stored
 * text, the decimal readPrice makes of that text in a 7-character field, and the rounded flag.
 * Each refused case checks the refusal text and that nothing is stored.
 */
#include "pricing/price_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "pricing/convert_price.h"

namespace pf::pricing {
namespace {

// What the export makes of a stored text, as its 7-character field.
std::string exported(const std::string& stored) {
  // Padded with blanks to kPricePositions, as the record's field holds it, so readPrice sees what
  // the export would see.
  std::string field = stored;
  field.resize(kPricePositions, ' ');
  const ConvertedPrice reading = readPrice(field);
  return reading.priceRejected ? "(rejected)" : std::string(reading.text());
}

TEST(PriceEntryTest, StoresWhatTheExportReadsAsThePriceTyped) {
  struct Case {
    const char* typed;
    const char* stored;
    const char* exported;
    bool rounded;
  };
  // "12.5000000" keeps rounded false because only zeros are dropped. "9999999.5" in the next test
  // has no room left for decimals, and rounding up carries to eight digits.
  const Case cases[] = {
      {"12.50", "12.50", "12.50", false},
      {"  185.56 ", "185.56", "185.56", false},
      {".75", ".75", ".75", false},
      {"1234.5678", "1234.57", "1234.57", true},
      {"1234.5649", "1234.56", "1234.56", true},
      {"0.123456789", "0.12346", "0.12346", true},
      {"12.5000000", "12.5000", "12.5000", false},
      {"999999.96", "1000000", "1000000", true},
      {"99999.996", "100000", "100000", true},
      {"1234567.", "1234567", "1234567", false},
      {"101", "101", "101", false},
      {"12 3/8", "12 3/8", "12.375", false},
      {"3/8", "3/8", ".375", false},
      {"\t0 1/2", "0 1/2", "0.500", false},
      {"1 11/16", "1 11/16", "1.6875", false},
      {"12 11/16", "1211/16", "12.6875", false},
      {"1234 3/8", "12343/8", "1234.375", false},
      {"5 03/32", "5 3/32", "5.0938", false},
  };
  for (const Case& c : cases) {
    const PriceEntry entry = checkPriceEntry(c.typed);
    ASSERT_TRUE(entry.accepted()) << '"' << c.typed << "\": " << entry.refusal;
    EXPECT_EQ(entry.stored, c.stored) << c.typed;
    EXPECT_EQ(exported(entry.stored), c.exported) << c.typed;
    EXPECT_EQ(entry.rounded, c.rounded) << c.typed;
  }
}

TEST(PriceEntryTest, RefusesWhatTheExportCannotReadAsTyped) {
  // "123/8" is refused as one or more because every digit before the slash is the numerator, 123,
  // not a whole part of 12.
  const std::pair<const char*, std::string_view> cases[] = {
      {"abc", kNotAPrice},
      {"", kNotAPrice},
      {"   ", kNotAPrice},
      {".", kNotAPrice},
      {"1.2.3", kNotAPrice},
      {"-12.5", kNotAPrice},
      {"1,234", kNotAPrice},
      {"$12.50", kNotAPrice},
      {"12 3 /8", kNotAPrice},
      {"1 2 3/8", kNotAPrice},
      {"12 3/", kNotAPrice},
      {"12 3/8x", kNotAPrice},
      {"12 2/8", kFractionNotInTable},
      {"12 3/10", kFractionNotInTable},
      {"1/128", kFractionNotInTable},
      {"5/4", kFractionOfOneOrMore},
      {"123/8", kFractionOfOneOrMore},
      {"12345678", kTooLong},
      {"12345678.5", kTooLong},
      {"9999999.5", kTooLong},
      {"123 3/16", kTooLong},
  };
  for (const auto& [typed, refusal] : cases) {
    const PriceEntry entry = checkPriceEntry(typed);
    EXPECT_EQ(entry.refusal, refusal) << '"' << typed << '"';
    EXPECT_TRUE(entry.stored.empty()) << typed;
  }
}

}  // namespace
}  // namespace pf::pricing
