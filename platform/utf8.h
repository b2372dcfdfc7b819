#ifndef PF_PLATFORM_UTF8_H_
#define PF_PLATFORM_UTF8_H_

#include <cstddef>
#include <string_view>

namespace pf::platform {

// Decodes the UTF-8 character that starts at byte `at` of `text` into
// `codePoint` and returns its length in bytes (1 to 4). Returns 0 for a
// byte that does not start a well-formed character: a stray continuation
// byte, a sequence cut short, an overlong form (C0 80 for U+0000), a
// surrogate (U+D800 to U+DFFF) or a value above U+10FFFF.
// REQUIRES: at < text.size().
std::size_t decodeUtf8(std::string_view text, std::size_t at, char32_t& codePoint);

}  // namespace pf::platform

#endif  // PF_PLATFORM_UTF8_H_
