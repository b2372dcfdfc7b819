/*
 * Quotes a value for a terminal message. The value is walked one UTF-8 character at a time:
 * printable characters are copied, a quote or backslash gets a backslash before it, and malformed
 * bytes and controls become \xNN per byte. The walk stops before the first character that would
 * pass `maximum` bytes. Any cut-off tail is marked with "..." and the value's full length.
 */
#include "platform/quoted_value.h"

#include <cstdio>

#include "platform/utf8.h"

namespace pf::platform {

namespace {

void appendEscaped(unsigned char byte, std::string& out) {
  char escape[5];
  // Four characters and the terminating NUL fill the five bytes exactly: 0x9B gives "\x9B".
  std::snprintf(escape, sizeof escape, "\\x%02X", byte);
  out += escape;
}

// Covers C0 (below 0x20), DEL (0x7F) and the C1 range 0x80–0x9F.
bool isControl(char32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

}  // namespace

std::string quotedValue(std::string_view value, std::size_t maximum) {
  std::string out = "\"";
  std::size_t at = 0;
  while (at < value.size() && at < maximum) {
    char32_t codePoint = 0;
    // A length of 0 means no well-formed character starts at `at`. One byte is escaped, and
    // decoding starts again at the next byte.
    std::size_t length = decodeUtf8(value, at, codePoint);
    if (length == 0 || isControl(codePoint)) {
      // A C1 control takes two bytes in UTF-8; escaping each keeps both
      // away from the terminal.
      for (std::size_t i = 0; i < (length == 0 ? 1 : length); ++i)
        appendEscaped(static_cast<unsigned char>(value[at + i]), out);
      at += length == 0 ? 1 : length;
      continue;
    }
    // This cut never splits a character: 39 'x' followed by "é" (2 bytes) with maximum 40 stops
    // after 39 bytes.
    if (at + length > maximum) break;
    if (codePoint == '"' || codePoint == '\\') out += '\\';
    out.append(value.substr(at, length));
    at += length;
  }
  out += '"';
  // The length given is the whole value's byte count, not the count shown.
  if (at < value.size()) out += "... (" + std::to_string(value.size()) + " bytes)";
  return out;
}

}  // namespace pf::platform
