#include "tools/pfdata/price_field.h"

#include <algorithm>

#include "prnexport/convert_price.h"

namespace pf::pfdata {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), isDigit); }

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// "12.375", ".5", "12.": digits with one point, at least one digit.
bool isDecimal(std::string_view text) {
  const std::size_t point = text.find('.');
  return point != std::string_view::npos && text.size() > 1 && allDigits(text.substr(0, point)) &&
         allDigits(text.substr(point + 1));
}

// `whole` and `fraction` (digits) rounded half up to `places` places of
// the fraction, without a point when `places` is 0.
std::string roundedDecimal(std::string whole, std::string_view fraction, std::size_t places) {
  std::string digits = whole + std::string(fraction.substr(0, places));
  bool up = fraction.size() > places && fraction[places] >= '5';
  for (std::size_t at = digits.size(); up && at-- > 0;) {
    up = digits[at] == '9';
    digits[at] = up ? '0' : static_cast<char>(digits[at] + 1);
  }
  if (up) digits.insert(digits.begin(), '1');
  const std::size_t wholeDigits = digits.size() - places;
  return places == 0 ? digits : digits.substr(0, wholeDigits) + "." + digits.substr(wholeDigits);
}

// A decimal longer than the field, rounded to the most places that fit;
// empty when even its whole number does not fit.
std::string fittedDecimal(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string whole(text.substr(0, point));
  const std::string_view fraction = text.substr(point + 1);
  std::size_t places = whole.size() + 2 <= kPriceWidth ? kPriceWidth - whole.size() - 1 : 0;
  for (;; --places) {
    std::string fitted = roundedDecimal(whole, fraction, places);
    if (fitted.size() <= kPriceWidth) return fitted;
    if (places == 0) return {};
  }
}

// "12 3/8" or "3/8": a whole number, a blank and a fraction, or a
// fraction alone, as the export reads it.
bool isFraction(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos || text.size() > kPriceWidth) return false;
  const std::size_t blank = text.find(' ');
  if (blank != std::string_view::npos && blank > slash) return false;
  const std::string_view numerator =
      text.substr(blank == std::string_view::npos ? 0 : blank + 1,
                  slash - (blank == std::string_view::npos ? 0 : blank + 1));
  const std::string_view denominator = text.substr(slash + 1);
  if ((blank != std::string_view::npos && (blank == 0 || !allDigits(text.substr(0, blank)))) ||
      numerator.empty() || !allDigits(numerator) || denominator.empty() ||
      !allDigits(denominator)) {
    return false;
  }
  std::string field(text);
  field.resize(kPriceWidth, ' ');
  return !prnexport::readPrice(field).priceRejected;
}

}  // namespace

bool priceFieldText(std::string_view value, std::string& text, bool& rounded, std::string& why) {
  rounded = false;
  const std::string_view price = trimmed(value);
  if (price.empty()) {
    why = "is blank, and a price is needed here";
    return false;
  }
  if (allDigits(price) && price.size() <= kPriceWidth) {
    text.assign(price);
    return true;
  }
  if (isDecimal(price)) {
    text = price.size() <= kPriceWidth ? std::string(price) : fittedDecimal(price);
    rounded = text != price;
    if (!text.empty()) return true;
    why = "is too long for a price field of 7 characters";
    return false;
  }
  if (isFraction(price)) {
    text.assign(price);
    return true;
  }
  const bool longFraction = price.size() > kPriceWidth && price.find('/') != std::string::npos;
  why = allDigits(price) || longFraction ? "is too long for a price field of 7 characters"
                                         : "is not a price; write it as 12, 12.375 or 12 3/8";
  return false;
}

}  // namespace pf::pfdata
