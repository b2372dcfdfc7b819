#ifndef PF_PRICING_FRACTION_TABLE_H_
#define PF_PRICING_FRACTION_TABLE_H_

#include <array>
#include <string_view>

namespace pf::pricing {

// One readable fraction: its text as it stands in a price ("3/8",
// " 3/16", "11/16") and its decimal text (".375", ".1875", ".6875").
struct FractionEntry {
  std::string_view fraction;
  std::string_view decimal;
};

inline constexpr std::size_t kThreeCharacterFractions = 7;
inline constexpr std::size_t kFractionCount = 63;

// The fractions a price may carry, in the order they are tried: first the
// seven three-character eighths, quarters and the half ("1/8" ... "7/8",
// three decimals), then the odd sixteenths, thirty-seconds and
// sixty-fourths right-aligned in five characters (" 1/16" ... "63/64",
// four decimals rounded half up). Only fractions in lowest terms are in it.
const std::array<FractionEntry, kFractionCount>& fractionTable();

// The decimal text of `fraction` among the entries of its length (3 or 5),
// or an empty view when it is not in the table.
std::string_view lookUpFraction(std::string_view fraction);

}  // namespace pf::pricing

#endif  // PF_PRICING_FRACTION_TABLE_H_
