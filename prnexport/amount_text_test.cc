/*
 * Tests reading an amount field as a float, writing a float into the amount slot, and the direct
 * field-to-slot path against both steps.
 */
#include "prnexport/amount_text.h"

#include <gtest/gtest.h>

namespace pf::prnexport {
namespace {

TEST(AmountTextTest, ReadsTheFieldAsANumber) {
  // Blanks inside the field are skipped, and reading stops at the first character that cannot
  // continue a number ("12abc" is 12, "1.2.3" is 1.2). D works as an exponent like E, and a field
  // with no digits is 0.
  const std::pair<const char*, float> cases[] = {
      {"   1500    ", 1500.0f}, {"           ", 0.0f},   {"1 5 0 0    ", 1500.0f},
      {"-2.25      ", -2.25f},  {"12abc      ", 12.0f},  {".5         ", 0.5f},
      {"1.5E3      ", 1500.0f}, {"2D2        ", 200.0f}, {"7E         ", 7.0f},
      {"abc        ", 0.0f},    {"+42        ", 42.0f},  {"1.2.3      ", 1.2f},
  };
  for (const auto& [field, value] : cases) EXPECT_EQ(readAmount(field), value) << field;
}

TEST(AmountTextTest, WritesAtMostSevenDigitsThatFitTheSlot) {
  // The first character is a blank or a minus sign. 12345678 has eight digits, so it becomes "
  // 1.235E7"; 123456.7 is rounded to " 123457" to fit. Every text must fit kAmountSlotWidth.
  const std::pair<float, const char*> cases[] = {
      {1500.0f, " 1500"},          {0.0f, " 0"},
      {0.5f, " .5"},               {-2.25f, "-2.25"},
      {1234567.0f, " 1234567"},    {-1234567.0f, "-1234567"},
      {0.1f, " .1"},               {100.0f, " 100"},
      {123.456f, " 123.456"},      {123456.7f, " 123457"},
      {9999999.0f, " 9999999"},    {12345678.0f, " 1.235E7"},
      {10000000.0f, " 1E7"},       {-12345678.0f, "-1.235E7"},
      {1.5e20f, " 1.5E20"},        {0.001f, " .001"},
      {0.0001234f, " .000123"},    {1.234e-9f, " 1.23E-9"},
      {99999999.0f, " 1E8"},       {std::numeric_limits<float>::infinity(), "Overflow"},
  };
  for (const auto& [value, text] : cases) {
    const auto out = amountText(value);
    EXPECT_EQ(out.text(), text) << value;
    EXPECT_LE(out.text().size(), kAmountSlotWidth) << value;
  }
}

// The direct reading of the usual field gives what the general one does.
TEST(AmountTextTest, FieldTextAgreesWithReadingThenWriting) {
  // Leading zeros, an all-zero field, blanks between digits and eight-digit values are included.
  for (const char* field : {"       1500", "    0001500", "           ", "00000000000", "1 500",
                            "9999999", "10000000", "  12345678 ", "-5", "12.50", "7x", "0.5"}) {
    EXPECT_EQ(amountFieldText(field).text(), amountText(readAmount(field)).text()) << field;
  }
}

}  // namespace
}  // namespace pf::prnexport
