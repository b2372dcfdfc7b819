#include "pricing/convert_price.h"

#include <algorithm>
#include <optional>

#include "pricing/fraction_table.h"

namespace pf::pricing {

namespace {

constexpr int kPositions = static_cast<int>(kPricePositions);

// The price laid out so that every position the scan can look at is a
// plain array read: positions before the start hold blanks, positions past
// the end '\0' (neither digit nor slash).
class PaddedPrice {
 public:
  explicit PaddedPrice(std::string_view price)
      : size_(static_cast<int>(std::min<std::size_t>(price.size(), kPositions + 2))) {
    characters_.fill('\0');
    for (int p = kFirst; p < 1; ++p) characters_[p - kFirst] = ' ';
    for (int p = 1; p <= size_; ++p) characters_[p - kFirst] = price[p - 1];
  }

  // The character at 1-based `position`. REQUIRES: kFirst <= position <= kLast.
  char at(int position) const { return characters_[position - kFirst]; }

  // The decimal text of the `length` characters from `first`; empty when
  // they are no fraction of the table or run past the end of the text.
  std::string_view fractionAt(int first, int length) const {
    if (first + length - 1 > size_) return {};
    return lookUpFraction({&characters_[first - kFirst], static_cast<std::size_t>(length)});
  }

 private:
  // The scan looks from three positions before a slash to one after it,
  // and a slash is taken at positions 1 to 7.
  static constexpr int kFirst = -2;
  static constexpr int kLast = kPositions + 2;
  std::array<char, kLast - kFirst + 1> characters_;
  int size_;
};

void append(ConvertedPrice& result, std::string_view text) {
  for (char c : text) result.characters[result.length++] = c;
}

void reportRejection(console::Console& console, std::string_view price) {
  console.setTextColor(28, 0);
  console.moveCursor(console::kMessageRow, 5);
  console.writeText("ERROR :", false);
  console.setTextColor(15);
  console.moveCursor(console::kMessageRow, 13);
  console.writeText("Invalid price, ", false);
  console.writeText(price, false);
  console.writeText(" price rejected.", false);
  console.alertBeep(console::kMessageFrequency);
}

// Reads the fraction whose slash stands just before `p`, once the scan
// has met that slash, and completes `result`: a fraction of three
// characters (n/d) or of five (n/dd, nn/dd), rejected when neither is in
// the table. Returns the length of the fraction's decimal text.
std::size_t readFraction(const PaddedPrice& padded, int p, ConvertedPrice& result) {
  if (auto decimal = padded.fractionAt(p - 2, 3); !decimal.empty()) {
    append(result, decimal);
    return decimal.size();
  }
  if (auto decimal = padded.fractionAt(p - 3, 5); !decimal.empty()) {
    // The digits before the five characters, without a numerator's first
    // digit that the scan has taken.
    result.length = 0;
    for (int q = 1; q <= p - 4; ++q) {
      if (isDigit(padded.at(q))) result.characters[result.length++] = padded.at(q);
    }
    append(result, decimal);
    return decimal.size();
  }
  result.fractionRejected = true;
  return 0;
}

// The decimal that positions 1 to 7 of `price` spell, without the blanks
// around it; empty when they spell none.
std::string_view decimalIn(std::string_view price) {
  const std::string_view field = price.substr(0, kPricePositions);
  const auto first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::string_view text = field.substr(first, field.find_last_not_of(' ') + 1 - first);
  int points = 0;
  bool digits = false;
  for (char c : text) {
    if (c == '.') {
      ++points;
    } else if (isDigit(c)) {
      digits = true;
    } else {
      return {};
    }
  }
  return points == 1 && digits ? text : std::string_view{};
}

}  // namespace

ConvertedPrice readPrice(std::string_view price) {
  ConvertedPrice result;
  if (const std::string_view decimal = decimalIn(price); !decimal.empty()) {
    append(result, decimal);
    result.cursorShown = true;  // the point is neither a digit nor a slash
    return result;
  }
  const PaddedPrice padded(price);
  bool fraction = false;
  std::size_t fractionDecimals = 0;
  std::optional<std::size_t> digitsBeforePoint;  // when the scan met the first point
  for (int p = 1; p <= kPositions; ++p) {
    const char c = padded.at(p);
    if (fraction) {
      fractionDecimals = readFraction(padded, p, result);
      break;
    }
    if (isDigit(c)) {
      if (padded.at(p + 1) != '/') result.characters[result.length++] = c;
    } else if (c == '/') {
      fraction = true;
    } else {
      if (c == '.' && !digitsBeforePoint) digitsBeforePoint = result.length;
      result.cursorShown = true;
    }
  }
  // A point between whole digits is dropped with the other characters,
  // which would make the price ten or more times too large.
  result.pointRejected = !result.fractionRejected && digitsBeforePoint &&
                         result.length - fractionDecimals > *digitsBeforePoint;
  result.noDigit = result.length == 0;
  result.priceRejected = result.fractionRejected || result.pointRejected || result.noDigit;
  return result;
}

void showConversion(console::Console& console, std::string_view price,
                    const PriceFindings& reading) {
  // In the order the scan meets them: the fraction (or the point), then
  // the positions that show the cursor (showing it once stands for all of
  // them: nothing between them looks at the cursor), then the missing
  // digits. A rejected point has digits, so it is reported once.
  if (reading.fractionRejected || reading.pointRejected) reportRejection(console, price);
  // Looked at before it is set: most prices show the cursor, and it
  // stays shown.
  if (reading.cursorShown && !console.machine().display.cursor.visible) {
    console.moveCursor(std::nullopt, std::nullopt, true);
  }
  if (reading.noDigit) reportRejection(console, price);
}

ConvertedPrice convertPrice(console::Console& console, std::string_view price) {
  const ConvertedPrice reading = readPrice(price);
  showConversion(console, price, reading);
  return reading;
}

}  // namespace pf::pricing
