#ifndef PF_PRICING_DECIMAL_TEXT_H_
#define PF_PRICING_DECIMAL_TEXT_H_

#include <array>
#include <cstddef>
#include <string_view>

namespace pf::pricing {

// A short decimal text for a slot of a .PRN line (an amount, a price),
// held without allocating.
struct DecimalText {
  std::array<char, 16> characters{};
  std::size_t length = 0;

  std::string_view text() const { return {characters.data(), length}; }
};

// Whether `c` is one of the ASCII digits 0 to 9, whatever the locale.
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace pf::pricing

#endif  // PF_PRICING_DECIMAL_TEXT_H_
