#ifndef PF_PLATFORM_CP437_H_
#define PF_PLATFORM_CP437_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pf::platform {

// Code page 437, the PC's character set, and Unicode.

// The Unicode glyph the PC shows for `byte` (control codes as their
// symbols, byte 0 as a blank), so that no byte is ever a control code.
char32_t cp437Glyph(std::uint8_t byte);

// The byte whose glyph is `codePoint`, if code page 437 has one.
std::optional<std::uint8_t> cp437Byte(char32_t codePoint);

// Bytes 20h-7Eh stay as they are; every other byte becomes the UTF-8 of
// its glyph.
std::string cp437ToUtf8(std::string_view bytes);

// UTF-8 text to code page 437; ASCII (control characters included) stays
// as it is. Null when a character has no byte or the UTF-8 is malformed;
// then `badOffset`, if given, receives the offset of the offending
// character in `text`.
std::optional<std::string> utf8ToCp437(std::string_view text, std::size_t* badOffset = nullptr);

}  // namespace pf::platform

#endif  // PF_PLATFORM_CP437_H_
