/*
 * Checks readAmount on blanks, signs, exponents, junk and fields of any length, as well as
 * amountText's slot-width texts, cuts and exponent forms. It also checks that amountFieldText
 * agrees with reading then writing.
 */
#include "pricing/amount_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace pf::pricing {
namespace {

TEST(AmountTextTest, ReadsTheFieldAsANumber) {
  // A second point ends the number, so "1.2.3" reads 1.2. "7E" has no exponent digits and reads 7.
  const std::pair<const char*, float> cases[] = {
      {"   1500    ", 1500.0f}, {"           ", 0.0f},   {"1 5 0 0    ", 1500.0f},
      {"-2.25      ", -2.25f},  {"12abc      ", 12.0f},  {".5         ", 0.5f},
      {"1.5E3      ", 1500.0f}, {"2D2        ", 200.0f}, {"7E         ", 7.0f},
      {"abc        ", 0.0f},    {"+42        ", 42.0f},  {"1.2.3      ", 1.2f},
  };
  for (const auto& [field, value] : cases) EXPECT_EQ(readAmount(field), value) << field;
}

TEST(AmountTextTest, WritesAtMostSevenDigitsThatFitTheSlot) {
  // 123456.7 gives " 123456.": the nine-character " 123456.7" is cut to eight and keeps 6 digits,
  // which beats the 4 of " 1.235E5". 99999999 rounds to 1.000000E8, whose zeros drop to " 1E8".
  const std::pair<float, const char*> cases[] = {
      {1500.0f, " 1500"},
      {0.0f, " 0"},
      {0.5f, " .5"},
      {-2.25f, "-2.25"},
      {1234567.0f, " 1234567"},
      {-1234567.0f, "-1234567"},
      {0.1f, " .1"},
      {100.0f, " 100"},
      {123.456f, " 123.456"},
      {123456.7f, " 123456."},
      {9999999.0f, " 9999999"},
      {12345678.0f, " 1.235E7"},
      {10000000.0f, " 1E7"},
      {-12345678.0f, "-1.235E7"},
      {1.5e20f, " 1.5E20"},
      {0.001f, " .001"},
      {0.0001234f, " .000123"},
      {1.234e-9f, " 1.23E-9"},
      {99999999.0f, " 1E8"},
      {std::numeric_limits<float>::infinity(), "Overflow"},
  };
  for (const auto& [value, text] : cases) {
    const auto out = amountText(value);
    EXPECT_EQ(out.text(), text) << value;
    EXPECT_LE(out.text().size(), kAmountSlotWidth) << value;
  }
}

// A seven-digit text of nine characters is cut to the slot, not rounded.
TEST(AmountTextTest, NineCharacterTextsAreCut) {
  const std::pair<float, const char*> cases[] = {
      {1234.568f, " 1234.56"},  {-1234.568f, "-1234.56"},  {99999.99f, " 99999.9"},
      {-99999.99f, "-99999.9"}, {1.234568f, " 1.23456"},   {-1.234568f, "-1.23456"},
      {0.9999999f, " .999999"}, {-0.1234567f, "-.123456"}, {123456.7f, " 123456."},
      {-123456.7f, "-123456."}, {0.0001234f, " .000123"},  {-0.0001234f, "-.000123"},
  };
  // The text is cut rather than rounded: 0.9999999 stays " .999999" instead of becoming 1.
  for (const auto& [value, text] : cases) EXPECT_EQ(amountText(value).text(), text) << value;
}

// Fields far longer than any amount field are read without overrunning
// anything, to the value their digits give.
TEST(AmountTextTest, ReadsFieldsOfAnyLength) {
  // ".", then 40 zeros, then "5E41": the zeros only move the point, to -41, and the power is -41 +
  // 41 + 1 = 1, so "0.5E1" reads 5.
  const std::string zeros(40, '0');
  const std::pair<std::string, float> cases[] = {
      {"1" + std::string(23, '0'), 1e23f},
      {"-" + std::string(30, '9'), -1e30f},
      {std::string(25, '1') + "E-20", 11111.11f},
      {"." + zeros + "5E41", 5.0f},
      {zeros + zeros + "7.25", 7.25f},
      {"1" + zeros + zeros + "x", std::numeric_limits<float>::infinity()},
      {"2E" + std::string(1000, '9'), std::numeric_limits<float>::infinity()},
      {"3E-" + std::string(1000, '9'), 0.0f},
      {std::string(100000, ' ') + "42", 42.0f},
  };
  for (const auto& [field, value] : cases) {
    EXPECT_FLOAT_EQ(readAmount(field), value) << field.substr(0, 60);
  }
  // Fifty nines read past single precision, so amountText writes the overflow text.
  EXPECT_EQ(amountText(readAmount(std::string(50, '9'))).text(), "Overflow");
}

// The direct reading of the usual field gives what the general one does.
TEST(AmountTextTest, FieldTextAgreesWithReadingThenWriting) {
  // "10000000" stops the direct path at its eighth digit, and "7x" and "12.50" stop it at their
  // first non-digit. Each then takes the general reading.
  for (const char* field : {"       1500", "    0001500", "           ", "00000000000", "1 500",
                            "9999999", "10000000", "  12345678 ", "-5", "12.50", "7x", "0.5"}) {
    EXPECT_EQ(amountFieldText(field).text(), amountText(readAmount(field)).text()) << field;
  }
}

}  // namespace
}  // namespace pf::pricing
