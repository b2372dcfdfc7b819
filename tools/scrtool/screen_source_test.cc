#include "tools/scrtool/screen_source.h"

#include <gtest/gtest.h>

#include "platform/display_adapter.h"

namespace pf::scrtool {
namespace {

// 25 source rows: `first` then `fill` up to 80 characters, then rows of `fill`.
std::string rows(const std::string& first, char fill) {
  std::size_t characters = 0;
  // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx). "╔═A" is 7 bytes but 3
  // characters, so 77 fill characters follow it.
  for (unsigned char c : first) characters += (c & 0xC0) != 0x80;
  std::string out = "|" + first + std::string(80 - characters, fill) + "|\n";
  for (int row = 2; row <= 25; ++row) out += "|" + std::string(80, fill) + "|\n";
  return out;
}

TEST(ScreenSourceTest, CompilesGlyphsAndKeysIntoCells) {
  const std::string source = "# a comment\ncolours\n  a 14 on 1\n  b 15 on 4 blink\ntext\n" +
                             rows("╔═A", ' ') + "attributes\n" + rows("ab", 'a');
  std::string image, error;
  ASSERT_TRUE(compileScreenSource(source, image, error)) << error;
  ASSERT_EQ(image.size(), platform::kDisplayBytes);
  // Cell 0 is ╔ (C9h) with key a (1Eh = 14 on 1), cell 1 is ═ (CDh) with key b (CFh = blink, 4,
  // 15), and cell 2 is 'A' with key a.
  EXPECT_EQ(image.substr(0, 6), std::string("\xC9\x1E\xCD\xCF"
                                            "A\x1E"));
  EXPECT_EQ(image[3999], '\x1E');
}

TEST(ScreenSourceTest, RefusesFaultsNamingTheLine) {
  const std::string header = "colours\n  a 7 on 0\ntext\n";
  struct Case {
    std::string source;
    std::string errorPart;
  } cases[] = {
      {"colours\n  a 7 on 9\ntext\n", "line 2"},  // background 8-15 would blink
      {header + "|short|\n", "line 4: text row 1 has 5 characters"},
      {header + rows("€", ' '), "line 4: character at byte 1"},
      {header + rows("", ' ') + "attributes\n" + rows("z", 'a'), "undefined key"},
      {header + rows("", ' '), "\"attributes\""},
      {header + "# " + std::string(kMaxSourceLine, '#') + "\n", "line 4: longer than 1024 bytes"},
      {header + std::string(kMaxSourceBytes, '\n'), "larger than 262144 bytes"},
  };
  for (const auto& c : cases) {
    std::string image, error;
    EXPECT_FALSE(compileScreenSource(c.source, image, error)) << c.source;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
  }
}

TEST(ScreenSourceTest, DecompiledImageCompilesBackToItself) {
  std::string image(platform::kDisplayBytes, '\0');
  for (std::size_t i = 0; i < image.size(); i += 2) {
    // No character is 0, so no byte becomes a blank and the image must come back byte for byte.
    // Every attribute value survives, because the source stores foreground, background and blink
    // separately.
    image[i] = static_cast<char>(1 + i / 2 % 255);  // every byte but 0
    image[i + 1] = static_cast<char>(i / 2 % 200);  // 200 attributes
  }
  const auto source = decompileScreenImage(image);
  ASSERT_TRUE(source);
  std::string back, error;
  ASSERT_TRUE(compileScreenSource(*source, back, error)) << error;
  EXPECT_EQ(back, image);
}

}  // namespace
}  // namespace pf::scrtool
