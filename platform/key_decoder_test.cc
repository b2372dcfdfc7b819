/*
 * Checks that decodeTerminalKey turns each terminal key, a library key code or a plain character,
 * into the key text a PC program reads: an extended key becomes character 0 and its scan code,
 * Enter and Backspace from either source become one byte, and a resize, mouse event or character
 * with no byte gives empty text.
 */
#include "platform/key_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace pf::platform {
namespace {

TEST(KeyDecoderTest, TerminalKeysBecomePcKeyTexts) {
  using namespace std::string_literals;
  // One key as the terminal library reports it, and the key text expected for it.
  struct Case {
    TerminalKey key;
    std::string text;
  } cases[] = {
      {{true, KEY_UP}, "\0H"s},      {{true, KEY_DOWN}, "\0P"s},  {{true, KEY_LEFT}, "\0K"s},
      {{true, KEY_RIGHT}, "\0M"s},   {{true, KEY_PPAGE}, "\0I"s}, {{true, KEY_NPAGE}, "\0Q"s},
      {{true, KEY_HOME}, "\0G"s},    {{true, KEY_END}, "\0O"s},   {{true, KEY_IC}, "\0R"s},
      {{true, KEY_DC}, "\0S"s},      {{true, KEY_F(1)}, "\0;"s},  {{true, KEY_F(10)}, "\0D"s},
      {{true, KEY_A1}, "\0G"s},      {{true, KEY_C3}, "\0Q"s},    {{true, KEY_ENTER}, "\r"},
      {{true, KEY_BACKSPACE}, "\b"}, {{false, '\n'}, "\r"},       {{false, '\r'}, "\r"},
      {{false, 0x7F}, "\b"},         {{false, '\b'}, "\b"},       {{false, '\t'}, "\t"},
      {{false, 27}, "\x1b"},         {{false, 'a'}, "a"},         {{false, 0x2554}, "\xC9"},
      {{false, 0x00E9}, "\x82"},     {{false, 0x20AC}, ""},       {{true, KEY_RESIZE}, ""},
      {{true, KEY_MOUSE}, ""},
  };
  for (const auto& c : cases) {
    // The key's kind and value are printed so that a failing case can be told apart from the
    // others.
    EXPECT_EQ(decodeTerminalKey(c.key), c.text) << c.key.isKeyCode << " " << c.key.value;
  }
}

}  // namespace
}  // namespace pf::platform
