#include "pricing/price_entry.h"

#include <algorithm>

#include "pricing/convert_price.h"
#include "pricing/fraction_table.h"

namespace pf::pricing {

namespace {

PriceEntry refused(std::string_view why) {
  PriceEntry entry;
  entry.refusal = why;
  return entry;
}

bool allDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), isDigit); }

std::string_view withoutBlanksAround(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// Adds one to the last digit of `digits`, carrying; a carry out of the
// first digit puts a 1 in front.
void roundUp(std::string& digits) {
  for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
    if (*d != '9') {
      ++*d;
      return;
    }
    *d = '0';
  }
  digits.insert(digits.begin(), '1');
}

PriceEntry decimalEntry(std::string_view text) {
  const auto point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals = text.substr(point + 1);
  if (!allDigits(whole) || !allDigits(decimals) || whole.size() + decimals.size() == 0) {
    return refused(kNotAPrice);
  }
  PriceEntry entry;
  if (text.size() <= kPricePositions) {
    entry.stored = text;
    return entry;
  }
  if (whole.size() > kPricePositions) return refused(kTooLong);
  // The decimals that fit after the whole part and the point.
  const std::size_t kept =
      std::min(decimals.size(), kPricePositions - std::min(whole.size() + 1, kPricePositions));
  const std::string_view dropped = decimals.substr(kept);
  std::string digits = std::string(whole) + std::string(decimals.substr(0, kept));
  entry.rounded = dropped.find_first_not_of('0') != std::string_view::npos;
  if (!dropped.empty() && dropped.front() >= '5') roundUp(digits);
  // A carry may have made the whole part a digit longer; its decimals
  // are then all 0, and the last ones are dropped to make room.
  const std::size_t wholeDigits = digits.size() - kept;
  entry.stored = digits.substr(0, wholeDigits);
  std::string fraction = digits.substr(wholeDigits);
  while (!fraction.empty() && entry.stored.size() + 1 + fraction.size() > kPricePositions &&
         fraction.back() == '0') {
    fraction.pop_back();
  }
  if (!fraction.empty()) entry.stored += "." + fraction;
  if (entry.stored.size() > kPricePositions) return refused(kTooLong);
  return entry;
}

// A number of at most four digits, or -1.
int smallNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 4 || !allDigits(digits)) return -1;
  int number = 0;
  for (char c : digits) number = number * 10 + (c - '0');
  return number;
}

// The fraction as the table holds it: "3/8", " 3/16", "11/16".
// REQUIRES: 0 < numerator < denominator <= 64.
std::string tableText(int numerator, int denominator) {
  std::string text;
  if (denominator > 8) text += numerator < 10 ? ' ' : static_cast<char>('0' + numerator / 10);
  text += static_cast<char>('0' + numerator % 10);
  text += '/';
  if (denominator >= 10) text += static_cast<char>('0' + denominator / 10);
  text += static_cast<char>('0' + denominator % 10);
  return text;
}

// Whether readPrice gives `decimal` for `stored` as its field holds it.
bool readsAs(const std::string& stored, std::string_view decimal) {
  char field[kPricePositions];
  std::fill(std::begin(field), std::end(field), ' ');
  std::copy(stored.begin(), stored.end(), field);
  const ConvertedPrice reading = readPrice({field, kPricePositions});
  return !reading.priceRejected && reading.text() == decimal;
}

PriceEntry fractionEntry(std::string_view text) {
  const auto slash = text.find('/');
  const std::string_view before = text.substr(0, slash);
  const auto numeratorStart = before.find_last_not_of("0123456789") + 1;  // npos + 1 is 0
  const std::string_view numeratorText = before.substr(numeratorStart);
  const std::string_view wholeAndBlanks = before.substr(0, numeratorStart);
  const std::string_view whole = wholeAndBlanks.substr(0, wholeAndBlanks.find_first_of(" \t"));
  const int numerator = smallNumber(numeratorText);
  const int denominator = smallNumber(text.substr(slash + 1));
  if (!allDigits(whole) || withoutBlanksAround(wholeAndBlanks) != whole || numerator < 0 ||
      denominator < 0) {
    return refused(kNotAPrice);
  }
  const bool inTable =
      numerator % 2 == 1 && (denominator == 2 || denominator == 4 || denominator == 8 ||
                             denominator == 16 || denominator == 32 || denominator == 64);
  if (!inTable) return refused(kFractionNotInTable);
  if (numerator >= denominator) return refused(kFractionOfOneOrMore);
  const std::string fraction = tableText(numerator, denominator);
  const std::string decimal = std::string(whole) + std::string(lookUpFraction(fraction));
  const std::string_view trimmedFraction = withoutBlanksAround(fraction);
  // With a blank between the whole number and the fraction where it fits,
  // else without; each only when the export reads it back as typed.
  PriceEntry entry;
  for (bool blank : {true, false}) {
    entry.stored.assign(whole);
    if (blank && !whole.empty()) entry.stored += ' ';
    entry.stored += trimmedFraction;
    if (entry.stored.size() <= kPricePositions && readsAs(entry.stored, decimal)) return entry;
    if (whole.empty()) break;
  }
  return refused(kTooLong);
}

}  // namespace

PriceEntry checkPriceEntry(std::string_view typed) {
  const std::string_view text = withoutBlanksAround(typed);
  if (text.empty()) return refused(kNotAPrice);
  if (text.find('.') != std::string_view::npos) return decimalEntry(text);
  if (text.find('/') != std::string_view::npos) return fractionEntry(text);
  if (!allDigits(text)) return refused(kNotAPrice);
  if (text.size() > kPricePositions) return refused(kTooLong);
  PriceEntry entry;
  entry.stored = text;
  return entry;
}

}  // namespace pf::pricing
