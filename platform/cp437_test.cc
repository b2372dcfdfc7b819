/*
 * Checks that code page 437 text survives the trip through UTF-8 for bytes 1 to 255, and that no
 * glyph is a C0, DEL or C1 control code, so raw bytes cannot drive the terminal.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace pf::platform {
namespace {

TEST(Cp437Test, EveryByteRoundTripsThroughItsGlyph) {
  std::string all;
  // Starts at 1 because byte 0 comes back as a blank, 20h.
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  const auto back = utf8ToCp437(cp437ToUtf8(all));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, all);
  // Byte 0 shows as a blank, and a blank reads back as 20h.
  EXPECT_EQ(cp437ToUtf8(std::string(1, '\0')), " ");
}

TEST(Cp437Test, NoByteBecomesAControlCharacter) {
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = cp437Glyph(static_cast<std::uint8_t>(byte));
    EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && !(glyph >= 0x80 && glyph < 0xA0)) << byte;
  }
  EXPECT_EQ(cp437ToUtf8("\x1b[2J\xC9\xCD"), "←[2J╔═");
}

TEST(Cp437Test, RefusesTextWithoutACodePageForm) {
  std::size_t bad = 0;
  // "€" has no byte, and it starts at offset 2.
  EXPECT_FALSE(utf8ToCp437("ab€", &bad));
  EXPECT_EQ(bad, 2u);
  // The cut-off UTF-8 sequence starts at offset 1.
  EXPECT_FALSE(utf8ToCp437("a\xE2\x95", &bad));
  EXPECT_EQ(bad, 1u);
}

}  // namespace
}  // namespace pf::platform
