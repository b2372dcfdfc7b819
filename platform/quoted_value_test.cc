/*
 * Tests quotedValue on printable UTF-8, escapes, malformed bytes and cuts. Also tests decodeUtf8,
 * which it relies on, on well-formed and malformed sequences.
 */
#include "platform/quoted_value.h"

#include <gtest/gtest.h>

#include "platform/utf8.h"

namespace pf::platform {
namespace {

TEST(QuotedValueTest, ShowsAShortEscapedPrefix) {
  struct Case {
    std::string value, quoted;
    // Cases that leave out `maximum` use the default of 40 bytes.
    std::size_t maximum = kQuotedPrefixBytes;
  } cases[] = {
      {"IBM", "\"IBM\""},
      {"", "\"\""},
      {"Café ½", "\"Café ½\""},
      {"\x1B[2J\x07", "\"\\x1B[2J\\x07\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {std::string("\xC2\x9B") + "1m", "\"\\xC2\\x9B1m\""},  // C1 control in UTF-8
      {"\xC0\x80\xFF", "\"\\xC0\\x80\\xFF\""},
      {std::string(10 << 20, 'x'), "\"" + std::string(40, 'x') + "\"... (10485760 bytes)"},
      {std::string(39, 'x') + "é", "\"" + std::string(39, 'x') + "\"... (41 bytes)"},
      {"abcdefgh", "\"abc\"... (8 bytes)", 3},
      {"/home/ann/" + std::string(300, 'p'),
       "\"/home/ann/" + std::string(190, 'p') + "\"... (310 bytes)", 200},
  };
  for (const Case& c : cases) EXPECT_EQ(quotedValue(c.value, c.maximum), c.quoted);
}

// Each malformed case must return length 0. The code point is checked only for the well-formed
// cases, where length is not 0.
TEST(Utf8Test, DecodesWellFormedCharactersOnly) {
  struct Case {
    std::string text;
    std::size_t length;
    char32_t codePoint;
  } cases[] = {
      {"A", 1, 'A'},
      {"\xC3\xA9", 2, 0xE9},
      {"\xE2\x82\xAC", 3, 0x20AC},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      {"\xC1\x81", 0, 0},          // overlong "A"
      {"\xC0\x80", 0, 0},          // overlong NUL
      {"\xE0\x80\x80", 0, 0},      // overlong three bytes
      {"\xF0\x80\x80\x80", 0, 0},  // overlong four bytes
      {"\xED\xA0\x80", 0, 0},      // surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // above U+10FFFF
      {"\xE2\x82", 0, 0},          // cut short
      {"\x80", 0, 0},              // stray continuation
      {"\xC3(", 0, 0},
  };
  for (const Case& c : cases) {
    char32_t codePoint = 0;
    // Decoding starts at offset 0 of each text.
    EXPECT_EQ(decodeUtf8(c.text, 0, codePoint), c.length) << c.text;
    if (c.length != 0) {
      EXPECT_EQ(codePoint, c.codePoint);
    }
  }
}

}  // namespace
}  // namespace pf::platform
