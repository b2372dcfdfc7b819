/*
 * Builds the quoted, escaped form of at most `maximum` bytes of a value. Each byte outside
 * printable ASCII, and each quote and backslash, becomes \x and two upper-case hex digits.
 */
#include "platform/quoted_text.h"

namespace pf::platform {

std::string quotedPrefix(std::string_view value, std::size_t maximum) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  // The cut counts bytes, so it may fall inside a multibyte character; the escaping shows the
  // bytes left.
  for (unsigned char c : value.substr(0, maximum)) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      // The high nibble comes first: 0x1B gives "\x1B".
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  out += '"';
  if (value.size() > maximum) out += "...";
  return out;
}

}  // namespace pf::platform
