#include "recordmanager/legacy/segment_sort_form.h"

#include <algorithm>

namespace pf::recordmanager::legacy {

namespace {

// Numbers whose sign we decode carry a leading class byte.
constexpr char kNegative = 0, kZeroOrPositive = 1;

std::uint8_t at(std::string_view bytes, std::size_t i) {
  return static_cast<std::uint8_t>(bytes[i]);
}

std::uint8_t mapped(const ByteMap* map, std::uint8_t b) { return map ? (*map)[b] : b; }

// Little-endian integers become big-endian; a signed one gets its sign bit
// flipped so that negative values sort first.
void appendInteger(std::string_view bytes, bool isSigned, std::string& out) {
  for (std::size_t i = bytes.size(); i-- > 0;) {
    std::uint8_t b = at(bytes, i);
    if (isSigned && i + 1 == bytes.size()) b ^= 0x80;
    out += static_cast<char>(b);
  }
}

void appendFloat(std::string_view bytes, std::string& out) {
  if (bytes.size() != 4 && bytes.size() != 8) return appendInteger(bytes, false, out);
  bool negative = at(bytes, bytes.size() - 1) & 0x80;
  for (std::size_t i = bytes.size(); i-- > 0;) {
    std::uint8_t b = at(bytes, i);
    if (negative)
      b = ~b;
    else if (i + 1 == bytes.size())
      b ^= 0x80;
    out += static_cast<char>(b);
  }
}

// A sign class, then magnitude digits, inverted for negative values.
void appendSignedDigits(bool negative, std::string_view digits, std::string& out) {
  bool zero = digits.find_first_not_of('\0') == digits.npos;
  negative = negative && !zero;
  out += negative ? kNegative : kZeroOrPositive;
  for (char d : digits) out += negative ? static_cast<char>(~d) : d;
}

void appendPackedDecimal(std::string_view bytes, std::string& out) {
  std::string digits;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    digits += static_cast<char>(at(bytes, i) >> 4);
    if (i + 1 < bytes.size()) digits += static_cast<char>(at(bytes, i) & 15);
  }
  std::uint8_t sign = at(bytes, bytes.size() - 1) & 15;
  appendSignedDigits(sign == 0xD || sign == 0xB, digits, out);
}

// The last byte of a numeric field carries the sign: '0'-'9' and '{','A'-'I'
// are positive, '}','J'-'R' and 'p'-'y' negative.
void appendNumeric(std::string_view bytes, std::string& out) {
  std::string digits;
  bool negative = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    int digit = c >= '0' && c <= '9' ? c - '0' : 0;
    if (c == '-') negative = true;
    if (i + 1 == bytes.size()) {
      if (c >= 'A' && c <= 'I') digit = c - 'A' + 1;
      if (c >= 'J' && c <= 'R') digit = c - 'J' + 1, negative = true;
      if (c >= 'p' && c <= 'y') digit = c - 'p', negative = true;
      if (c == '}') negative = true;
    }
    digits += static_cast<char>(digit);
  }
  appendSignedDigits(negative, digits, out);
}

// BASIC floats: the last byte is the exponent (0 means zero), the byte
// before it carries the sign in bit 7 and the mantissa's top bits.
void appendBasicFloat(std::string_view bytes, std::string& out) {
  std::size_t n = bytes.size();
  std::string magnitude;
  bool negative = n >= 2 && (at(bytes, n - 2) & 0x80);
  if (at(bytes, n - 1) != 0) {
    for (std::size_t i = n; i-- > 0;) {
      magnitude += static_cast<char>(i + 2 == n ? at(bytes, i) & 0x7F : at(bytes, i));
    }
  } else {
    magnitude.assign(n, '\0');
  }
  appendSignedDigits(negative, magnitude, out);
}

void appendString(std::string_view bytes, const ByteMap* map, std::string& out) {
  for (char c : bytes) out += static_cast<char>(mapped(map, static_cast<std::uint8_t>(c)));
}

// Up to the first NUL; the rest counts as NULs.
void appendZeroString(std::string_view bytes, const ByteMap* map, std::string& out) {
  std::size_t end = bytes.find('\0');
  if (end == bytes.npos) end = bytes.size();
  appendString(bytes.substr(0, end), map, out);
  out.append(bytes.size() - end, '\0');
}

// The content padded to a fixed width, then its length, so that a string
// sorts before a longer one that begins with it.
void appendLengthString(std::string_view bytes, const ByteMap* map, std::string& out) {
  std::size_t length = std::min<std::size_t>(at(bytes, 0), bytes.size() - 1);
  appendString(bytes.substr(1, length), map, out);
  out.append(bytes.size() - 1 - length, '\0');
  out += static_cast<char>(length);
}

void appendDate(std::string_view bytes, std::string& out) {
  if (bytes.size() != 4) return appendString(bytes, nullptr, out);
  out += bytes[3];
  out += bytes[2];
  out += bytes[1];
  out += bytes[0];
}

}  // namespace

std::size_t sortFormLength(const SegmentDescriptor& segment) {
  switch (segment.type) {
    case SegmentDataType::kDecimal:
    case SegmentDataType::kMoney:
      return 2 * segment.length;
    case SegmentDataType::kNumeric:
    case SegmentDataType::kBasicFloat:
      return segment.length + 1;
    default:
      return segment.length;
  }
}

void appendSegmentSortForm(const SegmentDescriptor& segment, std::string_view bytes,
                           const ByteMap* map, std::string& out) {
  switch (segment.type) {
    case SegmentDataType::kInteger:
    case SegmentDataType::kAutoIncrement:
      return appendInteger(bytes, true, out);
    case SegmentDataType::kUnsignedBinary:
    case SegmentDataType::kLogical:
      return appendInteger(bytes, false, out);
    case SegmentDataType::kFloat:
      return appendFloat(bytes, out);
    case SegmentDataType::kDate:
      return appendDate(bytes, out);
    case SegmentDataType::kTime:  // hours, minutes, seconds, hundredths
      return appendInteger(bytes, false, out);
    case SegmentDataType::kDecimal:
    case SegmentDataType::kMoney:
      return appendPackedDecimal(bytes, out);
    case SegmentDataType::kNumeric:
      return appendNumeric(bytes, out);
    case SegmentDataType::kBasicFloat:
      return appendBasicFloat(bytes, out);
    case SegmentDataType::kZeroString:
      return appendZeroString(bytes, map, out);
    case SegmentDataType::kLengthString:
      return appendLengthString(bytes, map, out);
    case SegmentDataType::kString:
      break;
  }
  appendString(bytes, map, out);
}

}  // namespace pf::recordmanager::legacy
