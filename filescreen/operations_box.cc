/*
 * Draws the inside of the file operations box. clearBox blanks rows kBoxTop to kBoxBottom in white
 * on blue. writeBoxLine puts one line two columns in from the left edge, with any leading key name
 * in yellow. showOperationsMenu clears the box first, then writes its four lines on every second
 * box row, where row 1 is kBoxTop.
 */
#include "filescreen/operations_box.h"

#include <algorithm>
#include <string>

namespace pf::filescreen {
namespace {

constexpr int kBoxForeground = 7;
constexpr int kBoxBackground = 1;
constexpr int kTextForeground = 15;
constexpr int kKeyForeground = 14;
constexpr int kIndent = 2;
// Each menu line gives its key name six columns ("Esc   " included), so only the key itself, and
// the blanks after it, take the yellow colour.
constexpr std::size_t kMenuKeyWidth = 6;

}  // namespace

void clearBox(console::Console& console) {
  console.setTextColor(kBoxForeground, kBoxBackground);
  for (int row = kBoxTop; row <= kBoxBottom; ++row) {
    console.moveCursor(row, kBoxLeft);
    console.writeText(std::string(kBoxWidth, ' '), false);
  }
}

void writeBoxLine(console::Console& console, int row, std::string_view text, std::size_t keyWidth) {
  // The cut leaves 72 - 2*2 = 68 columns. Clamping keyWidth keeps text.substr(keyWidth) within the
  // text when a line is shorter than its key width, since substr past the end would throw.
  text = text.substr(0, kBoxWidth - 2 * kIndent);
  keyWidth = std::min(keyWidth, text.size());
  console.moveCursor(kBoxTop + row - 1, kBoxLeft + kIndent);
  console.setTextColor(kKeyForeground, kBoxBackground);
  console.writeText(text.substr(0, keyWidth), false);
  console.setTextColor(kTextForeground, kBoxBackground);
  console.writeText(text.substr(keyWidth), false);
}

void showOperationsMenu(console::Console& console) {
  clearBox(console);
  writeBoxLine(console, 2, "L     List the suite's files with size and date, and the free space",
               kMenuKeyWidth);
  writeBoxLine(console, 4, "B     Back up the data files CONFIG.DAT, PORT.DAT and HISTORY.DAT",
               kMenuKeyWidth);
  writeBoxLine(console, 6, "R     Restore the data files from a backup", kMenuKeyWidth);
  writeBoxLine(console, 8, "Esc   Return to the menu", kMenuKeyWidth);
}

}  // namespace pf::filescreen
