#include "chart/stored_price.h"

#include <charconv>
#include <cstdint>

namespace pf::chart {
namespace {

// A decimal of too many digits for the quick way: checked by readDecimal.
bool readLongDecimal(std::string_view text, double& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

bool StoredPriceReader::read(std::string_view price, double& value) {
  const pricing::ConvertedPrice reading = conversions_.read(price);
  return !reading.priceRejected && readDecimal(reading.text(), value);
}

bool readDecimal(std::string_view text, double& value) {
  // At most 15 digits keep the mantissa exact, so that one division gives
  // the correctly rounded value, as a full conversion would.
  constexpr int kMostDigits = 15;
  std::int64_t mantissa = 0;
  int digits = 0;
  int decimals = 0;
  bool point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (++digits > kMostDigits) return readLongDecimal(text, value);
      mantissa = mantissa * 10 + (c - '0');
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  value = static_cast<double>(mantissa) / kPowers[decimals];
  return true;
}

}  // namespace pf::chart
