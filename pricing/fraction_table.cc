#include "pricing/fraction_table.h"

#include <cstdio>
#include <string>
#include <utility>

#include "pricing/decimal_text.h"

namespace pf::pricing {

namespace {

// Storage for the generated texts; the entries view into it.
struct TableText {
  std::array<std::string, kFractionCount> fractions;
  std::array<std::string, kFractionCount> decimals;
};

constexpr int kEighthNumerators[kThreeCharacterFractions][2] = {{1, 8}, {1, 4}, {3, 8}, {1, 2},
                                                                {5, 8}, {3, 4}, {7, 8}};

std::string threeDigitDecimal(int numerator, int denominator) {
  char text[32];
  std::snprintf(text, sizeof text, ".%03d", numerator * 1000 / denominator);
  return text;
}

// n/d rounded half up to four places, in whole ten-thousandths.
std::string fourDigitDecimal(int numerator, int denominator) {
  const int tenThousandths = (numerator * 20000 + denominator) / (2 * denominator);
  char text[32];
  std::snprintf(text, sizeof text, ".%04d", tenThousandths);
  return text;
}

std::string fiveCharacterFraction(int numerator, int denominator) {
  char text[32];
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

namespace {

// The table index of n/d, found by rule rather than by search: the
// eighths group is ordered by value, the others by numerator. -1 when the
// fraction is not in lowest terms or has another denominator.
int indexOf(int numerator, int denominator, std::size_t length) {
  if (numerator % 2 == 0 || numerator >= denominator) return -1;
  if (length == 3) {
    if (denominator != 2 && denominator != 4 && denominator != 8) return -1;
    return numerator * 8 / denominator - 1;
  }
  switch (denominator) {
    case 16:
      return 7 + numerator / 2;
    case 32:
      return 15 + numerator / 2;
    case 64:
      return 31 + numerator / 2;
    default:
      return -1;
  }
}

// The numerator and denominator a fraction text spells, or -1 for both.
std::pair<int, int> parse(std::string_view f) {
  if (f.size() == 3 && isDigit(f[0]) && f[1] == '/' && isDigit(f[2])) {
    return {f[0] - '0', f[2] - '0'};
  }
  if (f.size() != 5 || f[2] != '/' || !isDigit(f[1]) || !isDigit(f[3]) || !isDigit(f[4])) {
    return {-1, -1};
  }
  const int denominator = (f[3] - '0') * 10 + (f[4] - '0');
  if (f[0] == ' ') return {f[1] - '0', denominator};
  if (f[0] >= '1' && f[0] <= '9') return {(f[0] - '0') * 10 + (f[1] - '0'), denominator};
  return {-1, -1};
}

}  // namespace

std::string_view lookUpFraction(std::string_view fraction) {
  const auto [numerator, denominator] = parse(fraction);
  if (numerator < 0) return {};
  const int index = indexOf(numerator, denominator, fraction.size());
  if (index < 0) return {};
  const FractionEntry& entry = fractionTable()[index];
  return entry.fraction == fraction ? entry.decimal : std::string_view{};
}

}  // namespace pf::pricing
