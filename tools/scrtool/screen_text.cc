/*
 * Renders a screen image as UTF-8 terminal text, one line per row, converting each character from
 * code page 437. With colours on, colourSequence turns a cell's attribute into an ANSI sequence. A
 * sequence is written only where the attribute changes within a row.
 */
#include "tools/scrtool/screen_text.h"

#include "platform/cp437.h"
#include "platform/display_adapter.h"
#include "platform/terminal_style.h"

namespace pf::scrtool {
namespace {

std::string colourSequence(std::uint8_t attribute) {
  const platform::ShownColours shown{attribute & 0x0F, (attribute >> 4) & 0x07,
                                     (attribute & 0x80) != 0};
  const auto style = platform::colourStyleFor(shown, 16);
  // Colours 0-7 map to codes 30-37 and colours 8-15 to the bright codes 90-97, so 14 gives 96.
  const int foreground = style.foreground < 8 ? 30 + style.foreground : 90 + style.foreground - 8;
  std::string sequence =
      "\x1b[0;" + std::to_string(foreground) + ";" + std::to_string(40 + style.background);
  if (style.blink) sequence += ";5";
  return sequence + "m";
}

}  // namespace

std::string screenAsText(std::string_view image, bool colours) {
  std::string out;
  for (int row = 0; row < platform::kRows; ++row) {
    // Set to -1 each row, a value no attribute byte equals, so every row opens with its own
    // sequence after the previous line's reset.
    int lastAttribute = -1;
    for (int column = 0; column < platform::kColumns; ++column) {
      const std::size_t at = static_cast<std::size_t>(row * platform::kColumns + column) * 2;
      // Cells past the end of a short image read as a blank with attribute 07h.
      const char character = at < image.size() ? image[at] : ' ';
      const auto attribute =
          static_cast<std::uint8_t>(at + 1 < image.size() ? image[at + 1] : 0x07);
      if (colours && attribute != lastAttribute) {
        out += colourSequence(attribute);
        lastAttribute = attribute;
      }
      out += platform::cp437ToUtf8(std::string_view(&character, 1));
    }
    if (colours) out += "\x1b[0m";
    out += '\n';
  }
  return out;
}

}  // namespace pf::scrtool
