#ifndef PF_FILESCREEN_OPERATIONS_BOX_H_
#define PF_FILESCREEN_OPERATIONS_BOX_H_

#include <string_view>

#include "console/console.h"

namespace pf::filescreen {

// The inside of the screen image's "File operations" box, which belongs
// to the program: rows 6-15, columns 5-76, white on blue.
inline constexpr int kBoxTop = 6;
inline constexpr int kBoxBottom = 15;
inline constexpr int kBoxLeft = 5;
inline constexpr std::size_t kBoxWidth = 72;

// Blanks the inside of the box in its own colours.
void clearBox(console::Console& console);

// Writes `text` on box row `row` (1 = screen row 6) from the box's left
// edge plus two columns, in bright white on blue, cut to the box. A text
// starting with a key name in `keyWidth` columns shows that key in yellow.
void writeBoxLine(console::Console& console, int row, std::string_view text,
                  std::size_t keyWidth = 0);

// The menu of the file operations: each key and what it does.
void showOperationsMenu(console::Console& console);

}  // namespace pf::filescreen

#endif  // PF_FILESCREEN_OPERATIONS_BOX_H_
