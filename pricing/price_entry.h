#ifndef PF_PRICING_PRICE_ENTRY_H_
#define PF_PRICING_PRICE_ENTRY_H_

#include <string>
#include <string_view>

namespace pf::pricing {

// Why a typed price cannot be stored.
inline constexpr std::string_view kNotAPrice = "not a price";
inline constexpr std::string_view kFractionNotInTable =
    "fraction not in lowest terms or not halves to 64ths";
inline constexpr std::string_view kFractionOfOneOrMore = "fraction of 1 or more";
inline constexpr std::string_view kTooLong = "too long";

// A typed price as it is stored in a history record's 7-character price
// field, or why it cannot be.
struct PriceEntry {
  std::string stored;        // at most 7 characters; empty when refused
  bool rounded = false;      // a decimal was rounded to fit, and its value changed
  std::string_view refusal;  // one of the texts above; empty when accepted

  bool accepted() const { return refusal.empty(); }
};

// Checks a price as a user types it, blanks and tabs around it dropped,
// and gives the text to store, which the export reads (readPrice) as the
// price typed:
//
// - A decimal, digits with one point (".75", "12.50", "1234.5678"), is
//   stored as typed when it fits in 7 characters; a longer one is rounded
//   half up to the decimals that fit ("1234.5678" is "1234.57",
//   "0.123456789" is "0.12346", "999999.96" is "1000000"), `rounded` set
//   when a digit dropped was not 0. A whole part too long to fit once
//   rounded is refused (kTooLong).
// - A whole number ("101") is stored as typed, up to 7 digits.
// - A fraction with or without a whole number before it ("12 3/8",
//   "3/8", "1 11/16") must have a denominator of 2, 4, 8, 16, 32 or 64
//   and an odd numerator (kFractionNotInTable) smaller than the
//   denominator (kFractionOfOneOrMore). It is stored as the whole number,
//   a blank and the fraction, or without the blank where only that fits
//   and the export still reads it so ("12 11/16" is "1211/16"); when
//   neither fits, kTooLong.
// - Anything else (a sign, a comma, letters, two points, nothing) is
//   kNotAPrice.
PriceEntry checkPriceEntry(std::string_view typed);

}  // namespace pf::pricing

#endif  // PF_PRICING_PRICE_ENTRY_H_
