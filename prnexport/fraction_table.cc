/*
 * Builds, once, a table that pairs fraction texts with decimal texts, and looks fractions up in it
 * by exact match. The eighths come first with three-digit decimals, then the odd sixteenths,
 * thirty-seconds and sixty-fourths with four rounded digits, 63 entries in all. The entries are
 * views into static strings, so they stay valid for the program's life.
 */
#include "prnexport/fraction_table.h"

#include <cstdio>
#include <string>

namespace pf::prnexport {

namespace {

// Storage for the generated texts; the entries view into it.
struct TableText {
  std::array<std::string, kFractionCount> fractions;
  std::array<std::string, kFractionCount> decimals;
};

constexpr int kEighthNumerators[kThreeCharacterFractions][2] = {
    {1, 8}, {1, 4}, {3, 8}, {1, 2}, {5, 8}, {3, 4}, {7, 8}};

std::string threeDigitDecimal(int numerator, int denominator) {
  char text[32];
  // Each eighth is exact in thousandths: 3*1000/8 = 375 gives ".375".
  std::snprintf(text, sizeof text, ".%03d", numerator * 1000 / denominator);
  return text;
}

// n/d rounded half up to four places, in whole ten-thousandths.
std::string fourDigitDecimal(int numerator, int denominator) {
  // Adding the denominator before halving rounds half up: 63/64 gives (1260000 + 64) / 128 = 9844,
  // which is written ".9844".
  const int tenThousandths = (numerator * 20000 + denominator) / (2 * denominator);
  char text[32];
  std::snprintf(text, sizeof text, ".%04d", tenThousandths);
  return text;
}

std::string fiveCharacterFraction(int numerator, int denominator) {
  char text[32];
  // %2d pads a one-digit numerator, so every text here has five characters: " 1/16", "63/64".
  std::snprintf(text, sizeof text, "%2d/%d", numerator, denominator);
  return text;
}

TableText buildText() {
  TableText text;
  std::size_t i = 0;
  for (const auto& [numerator, denominator] : kEighthNumerators) {
    text.fractions[i] = std::to_string(numerator) + "/" + std::to_string(denominator);
    text.decimals[i++] = threeDigitDecimal(numerator, denominator);
  }
  for (int denominator : {16, 32, 64}) {
    for (int numerator = 1; numerator < denominator; numerator += 2) {
      text.fractions[i] = fiveCharacterFraction(numerator, denominator);
      text.decimals[i++] = fourDigitDecimal(numerator, denominator);
    }
  }
  return text;
}

std::array<FractionEntry, kFractionCount> buildTable() {
  // This is static so that the views taken below outlive this call.
  static const TableText text = buildText();
  std::array<FractionEntry, kFractionCount> table;
  for (std::size_t i = 0; i < kFractionCount; ++i) {
    table[i] = {text.fractions[i], text.decimals[i]};
  }
  return table;
}

}  // namespace

const std::array<FractionEntry, kFractionCount>& fractionTable() {
  static const auto table = buildTable();
  return table;
}

std::string_view lookUpFraction(std::string_view fraction) {
  for (const FractionEntry& entry : fractionTable()) {
    if (entry.fraction == fraction) return entry.decimal;
  }
  return {};
}

}  // namespace pf::prnexport
