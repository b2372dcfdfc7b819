/*
 * Checks quotedPrefix on plain text, an empty value, terminal escape sequences, a quote and a
 * backslash, non-ASCII bytes with CR, LF and NUL, and cuts.
 */
#include "platform/quoted_text.h"

#include <gtest/gtest.h>

namespace pf::platform {
namespace {

TEST(QuotedTextTest, ShowsAShortPrefixWithControlBytesEscaped) {
  using namespace std::string_literals;
  // `quoted` is the exact text expected, "..." included.
  struct Case {
    std::string value;
    std::size_t maximum;
    std::string quoted;
  } cases[] = {
      {"mount D relative", 40, "\"mount D relative\""},
      {"", 40, "\"\""},
      {"\x1b]0;title\x07", 40, "\"\\x1B]0;title\\x07\""},
      {"a\"b\\c", 40, "\"a\\x22b\\x5Cc\""},
      {"J\xC3\xBCrgen\r\n\0"s, 40, "\"J\\xC3\\xBCrgen\\x0D\\x0A\\x00\""},
      {"abcdefgh", 3, "\"abc\"..."},
      {std::string(10 << 20, ','), 4, "\",,,,\"..."},
  };
  for (const auto& c : cases) {
    // The expected text is printed on failure, since the input may hold control bytes.
    EXPECT_EQ(quotedPrefix(c.value, c.maximum), c.quoted) << c.quoted;
  }
}

}  // namespace
}  // namespace pf::platform
