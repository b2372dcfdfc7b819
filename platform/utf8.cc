/*
 * Decodes one UTF-8 character. The lead byte fixes the length and the smallest value that length
 * may encode. Six bits are then folded in from each continuation byte, and the result is
 * range-checked.
 */
#include "platform/utf8.h"

namespace pf::platform {

std::size_t decodeUtf8(std::string_view text, std::size_t at, char32_t& codePoint) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, lowest = 0x80, codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, lowest = 0x800, codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, lowest = 0x10000, codePoint = lead & 0x07;
  } else {
    return 0;  // a continuation byte, C0, C1 (always overlong) or F5 and up
  }
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // The lower bound rejects overlong forms: E0 80 80 folds to 0, which is below 0x800.
  if (codePoint < lowest || codePoint > 0x10FFFF) return 0;
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
  return length;
}

}  // namespace pf::platform
