#ifndef PF_PFMAIN_SCREEN_H_
#define PF_PFMAIN_SCREEN_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"
#include "suite/suite_files.h"

namespace pf::pfmain {

using suite::kMainScreenFile;

// Where PFMAIN.SCR leaves room for the program (rows and columns from 1):
// the section's title on row 3, the work area on rows 5-20 from column 3
// to 78, and the keys of the section on row 22.
inline constexpr int kTitleRow = 3;
inline constexpr int kFirstWorkRow = 5;
inline constexpr int kLastWorkRow = 20;
inline constexpr int kLegendRow = 22;
inline constexpr int kLeftColumn = 3;
inline constexpr int kRightColumn = 78;

struct Colours {
  int foreground;
  int background;
};
inline constexpr Colours kTextColours{7, 1};        // white on blue
inline constexpr Colours kLabelColours{15, 1};      // bright white on blue
inline constexpr Colours kKeyColours{14, 1};        // yellow on blue: keys, numbers
inline constexpr Colours kFieldColours{14, 0};      // a field: yellow on black
inline constexpr Colours kEditColours{0, 15};       // the field being typed in
inline constexpr Colours kBadFieldColours{15, 4};   // a field whose value is refused
inline constexpr Colours kHighlightColours{1, 15};  // the line under the cursor
inline constexpr Colours kPromptColours{15, 0};     // row 25: what the keys do
inline constexpr Colours kResultColours{10, 0};     // row 25: what was done
inline constexpr Colours kErrorColours{12, 0};      // row 25: what went wrong

// pfmain's screen: PFMAIN.SCR with a section's title, work area and keys,
// and row 25 for a standing prompt, results and errors. Without the image
// in the current directory (a suite not yet set up) a plain screen in its
// colours stands in, so that pfmain can make the suite's files.
class Screen {
 public:
  explicit Screen(console::Console& console) : console_(console) {}

  console::Console& console() { return console_; }

  // A section's screen: the image (or the plain screen), `title` centred
  // on row 3, the work area blank, `legend` on row 22 and `prompt` on row
  // 25.
  void show(std::string_view title, std::string_view legend, std::string_view prompt);
  // Blanks rows `first` to `last` of the work area.
  void clearRows(int first = kFirstWorkRow, int last = kLastWorkRow);
  // Writes `text` at (row, column) in `colours`, cut at column 78.
  void write(int row, int column, std::string_view text, Colours colours);
  // Writes `text` padded with blanks, or cut, to `width` columns.
  void writePadded(int row, int column, std::string_view text, std::size_t width, Colours colours);

  // Row 25. The prompt stands until another is set; a result or an error
  // shows until the next key, then the prompt comes back (a prompt set
  // meanwhile waits for that key too).
  void setPrompt(std::string_view prompt);
  void showResult(std::string_view text);
  // An error: light red on black and a beep.
  void showError(std::string_view text);
  // Asks a yes/no question on row 25: true for Y, false for N or Esc;
  // other keys are ignored. The prompt comes back after it.
  bool confirm(std::string_view question);

  // Waits for the next key, the cursor hidden or, with `cursorRow`, shown
  // at (cursorRow, cursorColumn). Ctrl-C ends the program there.
  std::string nextKey(int cursorRow = 0, int cursorColumn = 0);

  // Blanks row 25 whole and starts PFMENU (console::returnToMenu).
  [[noreturn]] void returnToMenu();

 private:
  void showImage();
  void putMessage(std::string_view text, Colours colours);

  console::Console& console_;
  std::string prompt_;
  bool messageShown_ = false;  // a result or an error covers the prompt
};

}  // namespace pf::pfmain

#endif  // PF_PFMAIN_SCREEN_H_
