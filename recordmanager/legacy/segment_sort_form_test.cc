/*
 * Tests appendSegmentSortForm by giving each segment type values in a known ascending order and
 * requiring strictly increasing sort forms. It also requires different byte patterns for the same
 * value to give equal sort forms. Every call goes through sortForm, which additionally checks the
 * output length against sortFormLength.
 */
#include "recordmanager/legacy/segment_sort_form.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pf::recordmanager::legacy {
namespace {

// The segment length is the input size and the map is null, so strings compare by raw bytes.
std::string sortForm(SegmentDataType type, std::string_view bytes) {
  SegmentDescriptor segment;
  segment.type = type;
  segment.length = bytes.size();
  std::string out;
  appendSegmentSortForm(segment, bytes, nullptr, out);
  // A length mismatch is reported but the comparison still goes ahead.
  EXPECT_EQ(out.size(), sortFormLength(segment));
  return out;
}

template <typename T>
std::string le(T value) {
  std::string s(sizeof value, '\0');
  std::memcpy(s.data(), &value, sizeof value);
  return s;
}

// Builds raw bytes from values 0 to 255, so NULs and high bytes can be written directly.
std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// One type with its values listed in order; `what` labels failures.
struct OrderCase {
  const char* what;
  SegmentDataType type;
  std::vector<std::string> ascending;  // each strictly before the next
};

// Only adjacent pairs are compared, since string ordering is transitive.
TEST(SegmentSortFormTest, EveryTypeOrdersItsValues) {
  // The date case reverses to year, month, day: 07 CF 0C 1F for 31 Dec 1999 sorts before 07 D0 01
  // 01 for 1 Jan 2000. In the numeric case "01J" is -11 and "00J" is -1; their inverted digits FF
  // FE FE and FF FF FE put -11 first.
  const OrderCase cases[] = {
      {"integer 2",
       SegmentDataType::kInteger,
       {le<std::int16_t>(-300), le<std::int16_t>(-1), le<std::int16_t>(0), le<std::int16_t>(2),
        le<std::int16_t>(300)}},
      {"integer 8",
       SegmentDataType::kInteger,
       {le<std::int64_t>(-1LL << 40), le<std::int64_t>(7), le<std::int64_t>(1LL << 40)}},
      {"autoincrement",
       SegmentDataType::kAutoIncrement,
       {le<std::int32_t>(-5), le<std::int32_t>(1), le<std::int32_t>(70000)}},
      {"unsigned",
       SegmentDataType::kUnsignedBinary,
       {le<std::uint16_t>(1), le<std::uint16_t>(256), le<std::uint16_t>(0xFFFF)}},
      {"logical", SegmentDataType::kLogical, {bytes({0}), bytes({1})}},
      {"float",
       SegmentDataType::kFloat,
       {le<float>(-1e10f), le<float>(-2.5f), le<float>(-0.5f), le<float>(0.0f), le<float>(0.25f),
        le<float>(3e8f)}},
      {"double",
       SegmentDataType::kFloat,
       {le<double>(-3.0), le<double>(-1e-300), le<double>(1e300)}},
      // day, month, LE16 year
      {"date",
       SegmentDataType::kDate,
       {bytes({31, 12, 0xCF, 0x07}), bytes({1, 1, 0xD0, 0x07}), bytes({2, 1, 0xD0, 0x07}),
        bytes({1, 2, 0xD0, 0x07})}},
      // hundredths, seconds, minutes, hours
      {"time",
       SegmentDataType::kTime,
       {bytes({99, 59, 59, 8}), bytes({0, 0, 0, 9}), bytes({1, 0, 0, 9}), bytes({0, 0, 1, 9})}},
      // packed BCD, sign nibble D negative, C positive
      {"decimal",
       SegmentDataType::kDecimal,
       {bytes({0x12, 0x3D}), bytes({0x00, 0x5D}), bytes({0x00, 0x0C}), bytes({0x00, 0x7C}),
        bytes({0x99, 0x9F})}},
      {"money", SegmentDataType::kMoney, {bytes({0x00, 0x1D}), bytes({0x00, 0x1C})}},
      // overpunched sign on the last digit: J..R and } negative
      {"numeric", SegmentDataType::kNumeric, {"01J", "00J", "000", "001", "01{", "12I", "130"}},
      // BASIC float: mantissa bytes, sign in top bit of byte 2, exponent last
      {"basic float",
       SegmentDataType::kBasicFloat,
       {bytes({0, 0, 0x80 | 0x20, 0x82}), bytes({0, 0, 0x80, 0x81}), bytes({0, 0, 0, 0}),
        bytes({0, 0, 0, 0x81}), bytes({0, 0, 0x20, 0x82})}},
      {"lstring",
       SegmentDataType::kLengthString,
       {bytes({2, 'a', 'b', 'z'}), bytes({3, 'a', 'b', 0}), bytes({3, 'a', 'b', 'c'}),
        bytes({1, 'b', 0, 0})}},
      {"zstring",
       SegmentDataType::kZeroString,
       {std::string("ab\0z", 4), std::string("abc\0", 4), std::string("b\0\0\0", 4)}},
      {"string", SegmentDataType::kString, {"A ", "AB", "a ", "\xE9 "}},
  };
  for (const OrderCase& c : cases) {
    for (std::size_t i = 1; i < c.ascending.size(); ++i) {
      // The case label and index show which adjacent pair failed.
      EXPECT_LT(sortForm(c.type, c.ascending[i - 1]), sortForm(c.type, c.ascending[i]))
          << c.what << " at " << i;
    }
  }
}

// Decimal 0x00 0x0D has the negative sign nibble but all-zero digits, so appendSignedDigits gives
// it the zero-or-positive class, exactly as for 0x0C.
TEST(SegmentSortFormTest, EqualValuesInDifferentBytesCompareEqual) {
  // A negative zero is zero; bytes after a zstring's end and past an
  // lstring's length do not count.
  EXPECT_EQ(sortForm(SegmentDataType::kDecimal, bytes({0x00, 0x0D})),
            sortForm(SegmentDataType::kDecimal, bytes({0x00, 0x0C})));
  // '}' on the last digit means negative zero, which is again zero.
  EXPECT_EQ(sortForm(SegmentDataType::kNumeric, "00}"), sortForm(SegmentDataType::kNumeric, "000"));
  EXPECT_EQ(sortForm(SegmentDataType::kZeroString, std::string("ab\0x", 4)),
            sortForm(SegmentDataType::kZeroString, std::string("ab\0y", 4)));
  // With length 1, only 'a' counts; the byte after it is padded as NUL.
  EXPECT_EQ(sortForm(SegmentDataType::kLengthString, bytes({1, 'a', 'x'})),
            sortForm(SegmentDataType::kLengthString, bytes({1, 'a', 'y'})));
  // An exponent byte of 0 zeroes the magnitude, so the sign bit in 0x87 no longer counts.
  EXPECT_EQ(sortForm(SegmentDataType::kBasicFloat, bytes({5, 6, 0x87, 0})),
            sortForm(SegmentDataType::kBasicFloat, bytes({0, 0, 0, 0})));
}

}  // namespace
}  // namespace pf::recordmanager::legacy
