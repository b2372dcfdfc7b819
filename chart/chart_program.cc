/*
 * Shows one .PRN file at a time as a chart and changes what is drawn in answer to keys, until Esc
 * or Q leaves. runChart's outer loop reads the file at `index` whenever `loaded` is false, then
 * draws the title, the chart and the message line. Its inner loop waits for keys until one of them
 * needs the screen drawn again. The dates from `from` to `to`, the days a column of the view, and
 * the second file chosen with C stay as they are when another file is shown.
 */
#include "chart/chart_program.h"

#include <algorithm>
#include <optional>

#include "chart/chart_screen.h"
#include "chart/prn_date.h"
#include "chart/prn_reader.h"
#include "chart/stored_price.h"
#include "platform/cp437.h"
#include "platform/pc_keys.h"
#include "platform/quoted_value.h"

namespace pf::chart {
namespace {

using platform::isExtendedKey;
namespace scan = platform::scan;

// The message starts at this column, so the four columns before it stay blank.
constexpr int kMessageColumn = 5;

// A file read for the chart: its series, or why it could not be read.
struct Loaded {
  PrnSeries series;
  std::string error;  // why the file could not be read
};

// readChartEntry fills the series and returns why the file could not be read; an empty string is
// taken below as a file that was read.
Loaded load(console::Console& console, StoredPriceReader& prices, const ChartFiles& files,
            int index) {
  Loaded loaded;
  loaded.error = readChartEntry(console, prices, files, index, loaded.series);
  return loaded;
}

// The file on the screen and how it is seen.
struct Shown : Loaded {
  // Empty when there is no file or no line of the series falls between `from` and `to`; F, T and
  // the moving keys then do nothing or beep.
  std::optional<ChartView> view;
  std::optional<MovingAverages> averages;  // made when first shown
};

// What the message line says about the file shown, and in which colour.
std::string noteOn(const Loaded& shown, const std::string& name, int& foreground) {
  // The checks run in order: a read error, a file too large, an empty file, then skipped lines.
  // Only the skipped lines get colour 14.
  foreground = 12;
  if (!shown.error.empty()) return shown.error;
  const PrnSeries& series = shown.series;
  if (series.tooLarge) {
    // The shift by 20 turns the byte limit into whole megabytes.
    return name + " is larger than " + std::to_string(kLargestPrnFile >> 20) + " MB: not read";
  }
  // A file with skipped lines but no points is not called empty; it gets the message about skipped
  // lines instead.
  if (series.points.empty() && series.skippedLines == 0) return name + " is empty";
  if (series.skippedLines > 0) {
    foreground = 14;
    const std::string count = std::to_string(series.skippedLines);
    return count + (series.skippedLines == 1 ? " line" : " lines") +
           " skipped, not .PRN lines (the first is line " + std::to_string(series.firstSkipped) +
           ")";
  }
  return "";
}

void showMessage(console::Console& console, const std::string& utf8, int foreground) {
  // When the text cannot be converted to code page 437, its UTF-8 bytes are written as they are.
  const std::string text = platform::utf8ToCp437(utf8).value_or(utf8);  // names of host files
  const int columns = console.machine().display.columns();
  // The whole row is blanked first, so a shorter message leaves no tail of the one before.
  writeAt(console, console.messageRow(), 1, std::string(columns, ' '), 0, 0);
  // The text is cut to `columns - kMessageColumn` characters, for example 75 on an 80-column
  // screen.
  writeAt(console, console.messageRow(), kMessageColumn, text.substr(0, columns - kMessageColumn),
          foreground, 0);
}

// Makes the page as large as the terminal: more columns are more days,
// more rows a finer price axis.
void fitTheTerminal(console::Console& console) {
  const platform::TerminalSize size = console.machine().backend.terminalSize();
  auto& display = console.machine().display;
  if (size.columns != display.columns() || size.rows != display.rows()) {
    display.setTextSize(size.columns, size.rows);
  }
}

// Moves `view` by `key`; nullopt for a key that is no move.
std::optional<bool> moveView(ChartView& view, const std::string& key) {
  // The view's own move reports whether it could move; false makes the caller beep without drawing
  // again.
  if (isExtendedKey(key, scan::kLeft)) return view.moveCursor(-1);
  if (isExtendedKey(key, scan::kRight)) return view.moveCursor(1);
  if (isExtendedKey(key, scan::kPgUp)) return view.movePage(-1);
  if (isExtendedKey(key, scan::kPgDn)) return view.movePage(1);
  if (isExtendedKey(key, scan::kHome)) return view.toStart();
  if (isExtendedKey(key, scan::kEnd)) return view.toEnd();
  if (key == "+") return view.moreDaysPerColumn();
  if (key == "-") return view.fewerDaysPerColumn();
  return std::nullopt;
}

// +1 for the next file, -1 for the previous one, 0 for another key.
int fileStep(const std::string& key) {
  if (key == "N" || key == "n" || platform::isKey(key, platform::kTab)) return 1;
  if (key == "P" || key == "p" || isExtendedKey(key, scan::kShiftTab)) return -1;
  return 0;
}

bool isLetter(const std::string& key, char upper) {
  // Matches a single-byte key against `upper` or its lower case, for example 'Q' or 'q'.
  return key.size() == 1 && (key[0] == upper || key[0] == upper - 'A' + 'a');
}

}  // namespace

void runChart(console::Console& console, const ChartFiles& files, const ChartStart& start) {
  // This comes first, so that plotColumns matches the terminal when the first view is made.
  fitTheTerminal(console);
  StoredPriceReader prices;
  const int count = static_cast<int>(files.paths.size());
  int index = 0;
  Shown shown;
  std::string note;
  int noteColour = 12;
  bool loaded = false;
  bool averages = false;
  bool logarithmic = false;
  int secondIndex = -1;   // the file C last took, or none
  bool compared = false;  // whether it is drawn (it could be read)
  Loaded second;
  int from = start.from, to = start.to;
  // Draws the file again from its series, with the days a column kept.
  const auto setView = [&] {
    // The current days a column are kept; 0 without a view lets viewOfDates choose the fewest that
    // show every line.
    const int days = shown.view ? shown.view->daysPerColumn() : 0;
    shown.view = viewOfDates(shown.series, from, to, layoutOf(console).plotColumns(), days);
    // An empty series already has its message from noteOn, so only a series with lines gets the
    // note about the dates.
    if (!shown.view && !shown.series.points.empty()) {
      note = "No lines from " + (from == kNoDay ? std::string("the start") : dateText(from)) +
             " to " + (to == kNoDay ? std::string("the end") : dateText(to)) + "; R shows all";
      noteColour = 14;
    }
  };
  for (;;) {
    if (!loaded && count > 0) {
      // The days a column are read before the view is reset, so the next file keeps them.
      const int days = shown.view ? shown.view->daysPerColumn() : 0;
      // Only the Loaded part is replaced; the view and the averages of the old series are then
      // cleared.
      static_cast<Loaded&>(shown) = load(console, prices, files, index);
      shown.averages.reset();
      shown.view.reset();
      note = noteOn(shown, platform::quotedValue(chartNameOf(files, index)), noteColour);
      // The list's problem is shown only when the file itself has nothing to say.
      if (note.empty() && !files.problem.empty()) note = files.problem;
      shown.view = viewOfDates(shown.series, from, to, layoutOf(console).plotColumns(), days);
      // With no line in the dates and no other message, setView writes the "No lines from … to …"
      // note.
      if (!shown.view && note.empty()) setView();
      loaded = true;
    } else if (count == 0) {
      note = files.problem;
    }
    // The averages are computed once per loaded file, the first time A asks for them.
    if (averages && !shown.averages) shown.averages = movingAverages(shown.series);
    ChartOptions options;
    options.averages = averages && shown.averages ? &*shown.averages : nullptr;
    options.logarithmic = logarithmic;
    options.second = compared ? &second.series : nullptr;
    ChartTitle title{count > 0 ? chartNameOf(files, index) : "No .PRN file", index + 1, count,
                     compared ? chartNameOf(files, secondIndex) : ""};
    drawChartScreen(console, title, shown.series, shown.view ? &*shown.view : nullptr, options);
    showMessage(console, note, noteColour);

    // Keys that change nothing set `redraw` to false and `continue`, so the next key is awaited
    // without drawing the screen again.
    for (bool redraw = false; !redraw;) {
      const std::string key = console.waitKey(console::KeyCursor::kHideAfter);
      if (platform::isKey(key, platform::kEscape) || isLetter(key, 'Q')) {
        // Started from the shell, the message row is cleared and the program ends with status 0;
        // otherwise it goes back to the menu.
        if (start.toShell) {
          console.clearMessageLine(console::MessageLineSpan::kWholeRow);
          console.endProgram(0);
        }
        console.returnToMenu(console::LeftMessage::kBlanked);
      }
      redraw = true;
      if (isExtendedKey(key, scan::kResized)) {
        fitTheTerminal(console);
        if (shown.view) {
          // The cursor's day is taken before the view is rebuilt for the new width, so the cursor
          // can be put back on the same day.
          const int cursorDay = shown.view->dayOfColumn(shown.view->cursor());
          shown.view = viewOfDates(shown.series, from, to, layoutOf(console).plotColumns(),
                                   shown.view->daysPerColumn());
          if (shown.view) shown.view->moveCursorTo(cursorDay);
        }
      } else if (const int step = fileStep(key)) {
        if (count < 2) {
          console.alertBeep(console::kMessageFrequency);
          redraw = false;
          continue;
        }
        // Wraps round the list: with 3 files, index 0 and step -1 give (0 - 1 + 3) % 3 = 2.
        index = (index + step + count) % count;
        loaded = false;
      } else if (isLetter(key, 'A')) {
        averages = !averages;
      } else if (isLetter(key, 'L')) {
        logarithmic = !logarithmic;
      } else if (isLetter(key, 'C')) {
        if (count < 2) {
          console.alertBeep(console::kMessageFrequency);
          redraw = false;
          continue;
        }
        // The next file of the list but the one shown; after the last, none.
        do {
          ++secondIndex;
        } while (secondIndex == index);
        compared = secondIndex < count;
        if (!compared) {
          secondIndex = -1;
          note.clear();
          // `redraw` is still true, so the chart is drawn again without the second file.
          continue;
        }
        second = load(console, prices, files, secondIndex);
        const std::string name = platform::quotedValue(fileNameOf(files.paths[secondIndex]));
        noteColour = 14;
        if (!second.error.empty() || second.series.points.empty()) {
          note = (second.error.empty() ? name + " has no .PRN lines" : second.error) +
                 "; C for the next file";
          noteColour = 12;
          // `secondIndex` is left as it is, so the next C goes on from this file.
          compared = false;  // the next C goes on to the next file
        } else {
          note = "Compared with " + name + " in percent; C for the next file";
        }
      } else if (isLetter(key, 'F') || isLetter(key, 'T')) {
        if (!shown.view) {
          console.alertBeep(console::kMessageFrequency);
          redraw = false;
          continue;
        }
        const ChartView& view = *shown.view;
        const int day = view.dayOfColumn(view.cursor());
        if (isLetter(key, 'F')) {
          from = day;
        } else {
          // The last day of the cursor's column, no later than the last day shown. For example,
          // with 2 days a column and a column starting on day d, this gives d + 1.
          to = std::min(day + view.daysPerColumn() - 1, view.lastShownDay());
        }
        setView();
      } else if (isLetter(key, 'R')) {
        // R beeps when all the dates are already shown.
        if (from == kNoDay && to == kNoDay) {
          console.alertBeep(console::kMessageFrequency);
          redraw = false;
          continue;
        }
        from = to = kNoDay;
        note.clear();
        setView();
      } else if (shown.view) {
        const auto moved = moveView(*shown.view, key);
        if (moved && !*moved) console.alertBeep(console::kMessageFrequency);
        // Any other key only redraws when it moved the view.
        redraw = moved.value_or(false);
      } else {
        redraw = false;
      }
    }
  }
}

}  // namespace pf::chart
