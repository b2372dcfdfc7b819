#include "prnexport/convert_price.h"

#include "prnexport/fraction_table.h"

namespace pf::prnexport {

namespace {

constexpr int kPricePositions = 7;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The character at 1-based `position`: a blank before the start, '\0'
// (neither digit nor slash) past the end.
char at(std::string_view price, int position) {
  if (position < 1) return ' ';
  if (position > static_cast<int>(price.size())) return '\0';
  return price[position - 1];
}

// The `length` characters from `first`; false when the window runs past
// the end of the text, which matches no fraction.
bool window(std::string_view price, int first, int length, std::array<char, 5>& out) {
  if (first + length - 1 > static_cast<int>(price.size())) return false;
  for (int i = 0; i < length; ++i) out[i] = at(price, first + i);
  return true;
}

std::string_view tryFraction(std::string_view price, int first, int length) {
  std::array<char, 5> text{};
  if (!window(price, first, length, text)) return {};
  return lookUpFraction({text.data(), static_cast<std::size_t>(length)});
}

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

void reject(console::Console& console, std::string_view price, ConvertedPrice& result) {
  reportRejection(console, price);
  result.priceRejected = true;
}

// Reads the fraction whose slash stands just before `p` (step 2.1 of the
// scan) and completes `result`.
void readFraction(console::Console& console, std::string_view price, int p,
                  ConvertedPrice& result) {
  if (auto decimal = tryFraction(price, p - 2, 3); !decimal.empty()) {
    append(result, decimal);
    return;
  }
  if (auto decimal = tryFraction(price, p - 3, 5); !decimal.empty()) {
    // The digits before the five characters, without a numerator's first
    // digit that the scan has taken.
    result.length = 0;
    for (int q = 1; q <= p - 4; ++q) {
      if (isDigit(at(price, q))) result.characters[result.length++] = at(price, q);
    }
    append(result, decimal);
    return;
  }
  reject(console, price, result);
}

}  // namespace

ConvertedPrice convertPrice(console::Console& console, std::string_view price) {
  ConvertedPrice result;
  bool fraction = false;
  bool showCursor = false;
  for (int p = 1; p <= kPricePositions; ++p) {
    const char c = at(price, p);
    if (fraction) {
      readFraction(console, price, p, result);
      break;
    }
    if (isDigit(c)) {
      if (at(price, p + 1) != '/') result.characters[result.length++] = c;
    } else if (c == '/') {
      fraction = true;
    } else {
      showCursor = true;
    }
  }
  // Showing the cursor once stands for every position that shows it:
  // nothing between them looks at the cursor.
  if (showCursor) console.moveCursor(std::nullopt, std::nullopt, true);
  if (result.length == 0) reject(console, price, result);
  return result;
}

}  // namespace pf::prnexport
