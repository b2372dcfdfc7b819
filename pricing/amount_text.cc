#include "pricing/amount_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pf::pricing {

using pricing::isDigit;

namespace {

constexpr int kMostDigits = 7;
constexpr int kPlainExponentLimit = 7;  // 10,000,000 and above never plain

// A value's significant digits (trailing zeros dropped) and the power of
// ten of the first one, after rounding to `digits` significant digits.
struct Decimal {
  char digits[kMostDigits + 1] = {};
  int count = 0;
  int exponent = 0;
};

Decimal decompose(double magnitude, int digits) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*E", digits - 1, magnitude);
  Decimal d;
  const char* c = text;
  for (; *c != 'E'; ++c) {
    if (isDigit(*c)) d.digits[d.count++] = *c;
  }
  d.exponent = std::atoi(c + 1);
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

class TextBuilder {
 public:
  explicit TextBuilder(DecimalText& out) : out_(out) { out_.length = 0; }
  void put(char c) { out_.characters[out_.length++] = c; }
  void repeat(char c, int times) {
    for (int i = 0; i < times; ++i) put(c);
  }

 private:
  DecimalText& out_;
};

// Plain text of `d` after the sign; false when it has no plain form.
bool plain(const Decimal& d, char sign, DecimalText& out) {
  if (d.exponent >= kPlainExponentLimit) return false;
  const int leadingZeros = d.exponent < 0 ? -d.exponent - 1 : 0;
  if (1 + 1 + leadingZeros + d.count > static_cast<int>(out.characters.size())) return false;
  TextBuilder text(out);
  text.put(sign);
  if (d.exponent < 0) {
    text.put('.');
    text.repeat('0', leadingZeros);
    for (int i = 0; i < d.count; ++i) text.put(d.digits[i]);
    return true;
  }
  const int whole = d.exponent + 1;
  for (int i = 0; i < whole; ++i) text.put(i < d.count ? d.digits[i] : '0');
  if (d.count > whole) text.put('.');
  for (int i = whole; i < d.count; ++i) text.put(d.digits[i]);
  return true;
}

void exponential(const Decimal& d, char sign, DecimalText& out) {
  TextBuilder text(out);
  text.put(sign);
  text.put(d.digits[0]);
  if (d.count > 1) text.put('.');
  for (int i = 1; i < d.count; ++i) text.put(d.digits[i]);
  text.put('E');
  // No "+" for a positive exponent: the slot is too narrow to spend a
  // column on it.
  if (d.exponent < 0) text.put('-');
  char digits[8];
  const int n = std::snprintf(digits, sizeof digits, "%d", std::abs(d.exponent));
  for (int i = 0; i < n; ++i) text.put(digits[i]);
}

void wholeNumber(long number, char sign, DecimalText& out) {
  char digits[8];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  TextBuilder text(out);
  text.put(sign);
  while (n > 0) text.put(digits[--n]);
}

bool fits(const DecimalText& text) { return text.length <= kAmountSlotWidth; }

// The significant digits `text` shows (zeros before the first other digit
// do not count).
int significantDigits(const DecimalText& text) {
  int count = 0;
  for (char c : text.text()) {
    if (isDigit(c) && (count > 0 || c != '0')) ++count;
  }
  return count;
}

// The exponent text with the most significant digits (1 to 7) that fits
// the slot; returns how many it shows.
int writeExponentFitting(double magnitude, char sign, DecimalText& out) {
  for (int digits = kMostDigits; digits >= 1; --digits) {
    const Decimal d = decompose(magnitude, digits);
    exponential(d, sign, out);
    if (fits(out)) return d.count;
  }
  return 0;
}

}  // namespace

namespace {

// Reads a field that holds a plain decimal (sign, digits, point, digits,
// blanks anywhere) in one pass and exactly: an integer of up to 15 digits
// divided by a power of ten is the correctly rounded double. False when
// the field needs the general reading (an exponent, more digits).
bool readPlainField(std::string_view field, double& value) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::uint64_t mantissa = 0;
  int digits = 0;
  int decimals = -1;
  bool started = false;
  bool negative = false;
  for (char c : field) {
    if (c == ' ') continue;
    if (isDigit(c)) {
      if (++digits > 15) return false;
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      if (decimals >= 0) ++decimals;
    } else if (c == '.' && decimals < 0) {
      decimals = 0;
    } else if ((c == '-' || c == '+') && !started) {
      negative = c == '-';
    } else if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      return false;
    } else {
      break;
    }
    started = true;
  }
  value = static_cast<double>(mantissa) / kPowers[decimals < 0 ? 0 : decimals];
  if (negative) value = -value;
  return true;
}

// The general reading: at most kKeptDigits significant digits are kept
// (the rest only move the point), and the exponent saturates, so that a
// field of any length is read in fixed storage.
float readGeneralField(std::string_view field) {
  constexpr int kKeptDigits = 20;
  constexpr long kExponentLimit = 100000;  // far beyond single precision
  char digits[kKeptDigits];
  int kept = 0;
  long pointShift = 0;  // the power of ten of the digit after the last one kept
  bool negative = false;
  bool started = false;
  bool mantissaDigits = false;
  bool point = false;
  std::size_t i = 0;
  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (c == ' ') continue;
    if (isDigit(c)) {
      mantissaDigits = true;
      if (kept == 0 && c == '0') {
        if (point) --pointShift;
      } else if (kept < kKeptDigits) {
        digits[kept++] = c;
        if (point) --pointShift;
      } else if (!point) {
        ++pointShift;
      }
    } else if ((c == '+' || c == '-') && !started) {
      negative = c == '-';
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    started = true;
  }
  if (!mantissaDigits) return 0.0f;
  long exponent = 0;
  // An exponent: E or D, an optional sign and at least one digit.
  if (i < field.size() && std::string_view("EeDd").find(field[i]) != std::string_view::npos) {
    bool exponentNegative = false;
    bool exponentDigits = false;
    bool signAllowed = true;
    for (++i; i < field.size(); ++i) {
      const char c = field[i];
      if (c == ' ') continue;
      if ((c == '+' || c == '-') && signAllowed) {
        exponentNegative = c == '-';
      } else if (isDigit(c)) {
        exponentDigits = true;
        exponent = std::min(exponent * 10 + (c - '0'), kExponentLimit);
      } else {
        break;
      }
      signAllowed = false;
    }
    if (!exponentDigits) exponent = 0;
    if (exponentNegative) exponent = -exponent;
  }
  if (kept == 0) return negative ? -0.0f : 0.0f;
  // digits[0..kept) x 10^(pointShift + exponent), as "0.DIGITSE<n>".
  const long power = std::clamp(pointShift + exponent + kept, -kExponentLimit, kExponentLimit);
  char number[kKeptDigits + 16];
  int n = 0;
  number[n++] = '0';
  number[n++] = '.';
  for (int d = 0; d < kept; ++d) number[n++] = digits[d];
  std::snprintf(number + n, sizeof number - static_cast<std::size_t>(n), "E%ld", power);
  const float value = static_cast<float>(std::strtod(number, nullptr));
  return negative ? -value : value;
}

}  // namespace

float readAmount(std::string_view field) {
  if (double value = 0; readPlainField(field, value)) return static_cast<float>(value);
  return readGeneralField(field);
}

DecimalText amountText(float value) {
  DecimalText out;
  const char sign = value < 0 ? '-' : ' ';
  const double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude == 0.0) {
    TextBuilder text(out);
    text.put(' ');
    text.put('0');
    return out;
  }
  if (!std::isfinite(magnitude)) {
    // Beyond single precision: say so rather than show a wrong number.
    for (char c : kPrnOverflow) out.characters[out.length++] = c;
    return out;
  }
  // The usual case, a whole amount below 10,000,000, needs no rounding.
  if (magnitude < 1e7 && magnitude == std::floor(magnitude)) {
    wholeNumber(static_cast<long>(magnitude), sign, out);
    return out;
  }
  // The seven-digit plain text, cut to the slot as every text placed in
  // the line is; unless the cut keeps fewer digits than an exponent text
  // would show (values far below 1), or there is no plain form (10,000,000
  // and above).
  if (plain(decompose(magnitude, kMostDigits), sign, out)) {
    if (fits(out)) return out;
    out.length = kAmountSlotWidth;
    const DecimalText cut = out;
    if (significantDigits(cut) >= writeExponentFitting(magnitude, sign, out)) out = cut;
    return out;
  }
  writeExponentFitting(magnitude, sign, out);
  return out;
}

namespace {

// `c` as byte `index` of a word stored in memory.
std::uint64_t atByte(char c, std::size_t index) {
  const std::size_t shift = std::endian::native == std::endian::little ? 8 * index : 56 - 8 * index;
  return std::uint64_t{static_cast<unsigned char>(c)} << shift;
}

}  // namespace

void writeAmountFieldText(std::string_view field, char* slot) {
  static_assert(kAmountSlotWidth == sizeof(std::uint64_t));
  // A whole number below 10,000,000 is exact in single precision and its
  // text is its digits, so such a field needs no arithmetic. The text is
  // put together in a register and stored at once: the line is read
  // right after, and a read of many single-byte stores would wait.
  std::uint64_t text = 0x2020202020202020;  // blanks
  std::size_t count = 0;
  for (char c : field) {
    if (c == ' ') continue;
    if (!isDigit(c) || count == kMostDigits) {
      const DecimalText general = amountText(readAmount(field));
      std::memset(slot, ' ', kAmountSlotWidth);
      std::memcpy(slot, general.characters.data(), std::min(general.length, kAmountSlotWidth));
      return;
    }
    if (c == '0' && count == 0) continue;  // a leading zero
    ++count;
    text = (text & ~atByte('\xff', count)) | atByte(c, count);
  }
  if (count == 0) text = (text & ~atByte('\xff', 1)) | atByte('0', 1);
  std::memcpy(slot, &text, sizeof text);
}

DecimalText amountFieldText(std::string_view field) {
  DecimalText out;
  writeAmountFieldText(field, out.characters.data());
  // No text ends in a blank: the one blank it may hold is its sign.
  out.length = kAmountSlotWidth;
  while (out.length > 1 && out.characters[out.length - 1] == ' ') --out.length;
  return out;
}

}  // namespace pf::pricing
