#include "chart/chart_program.h"

#include <optional>

#include "chart/chart_screen.h"
#include "chart/prn_reader.h"
#include "chart/stored_price.h"
#include "platform/cp437.h"
#include "platform/pc_keys.h"
#include "platform/quoted_value.h"

namespace pf::chart {
namespace {

using platform::isExtendedKey;
namespace scan = platform::scan;

constexpr int kMessageColumn = 5;

// The file on the screen and how it is seen.
struct Shown {
  PrnSeries series;
  std::optional<ChartView> view;
  std::string error;  // why the file could not be read
};

Shown load(console::Console& console, StoredPriceReader& prices, const ChartFiles& files,
           int index) {
  Shown shown;
  shown.error = readChartEntry(console, prices, files, index, shown.series);
  if (!shown.error.empty()) return shown;
  const auto& points = shown.series.points;
  if (!points.empty()) shown.view.emplace(points.front().day, points.back().day, kPlotColumns);
  return shown;
}

// What the message line says about the file shown, and in which colour.
std::string noteOn(const Shown& shown, const std::string& name, int& foreground) {
  foreground = 12;
  if (!shown.error.empty()) return shown.error;
  const PrnSeries& series = shown.series;
  if (series.tooLarge) {
    return name + " is larger than " + std::to_string(kLargestPrnFile >> 20) + " MB: not read";
  }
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
  const std::string text = platform::utf8ToCp437(utf8).value_or(utf8);  // names of host files
  console.setTextColor(0, 0);
  console.clearMessageLine(console::MessageLineSpan::kWholeRow);
  writeAt(console, console::kMessageRow, kMessageColumn,
          text.substr(0, platform::kColumns - kMessageColumn), foreground, 0);
}

// Moves `view` by `key`; nullopt for a key that is no move.
std::optional<bool> moveView(ChartView& view, const std::string& key) {
  if (isExtendedKey(key, scan::kLeft)) return view.moveColumns(-1);
  if (isExtendedKey(key, scan::kRight)) return view.moveColumns(1);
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

}  // namespace

void runChart(console::Console& console, const ChartFiles& files) {
  StoredPriceReader prices;
  const int count = static_cast<int>(files.paths.size());
  int index = 0;
  Shown shown;
  std::string note;
  int noteColour = 12;
  bool loaded = false;
  for (;;) {
    if (!loaded && count > 0) {
      shown = load(console, prices, files, index);
      note = noteOn(shown, platform::quotedValue(chartNameOf(files, index)), noteColour);
      if (note.empty() && !files.problem.empty()) note = files.problem;
      loaded = true;
    } else if (count == 0) {
      note = files.problem;
    }
    const ChartTitle title{count > 0 ? chartNameOf(files, index) : "No .PRN file", index + 1,
                           count};
    drawChartScreen(console, title, shown.series, shown.view ? &*shown.view : nullptr);
    showMessage(console, note, noteColour);

    for (bool redraw = false; !redraw;) {
      const std::string key = console.waitKey(console::KeyCursor::kHideAfter);
      if (platform::isKey(key, platform::kEscape)) {
        console.returnToMenu(console::LeftMessage::kBlanked);
      }
      if (const int step = fileStep(key)) {
        if (count < 2) {
          console.alertBeep(console::kMessageFrequency);
          continue;
        }
        index = (index + step + count) % count;
        loaded = false;
        redraw = true;
      } else if (shown.view) {
        const auto moved = moveView(*shown.view, key);
        if (moved && !*moved) console.alertBeep(console::kMessageFrequency);
        redraw = moved.value_or(false);
      }
    }
  }
}

}  // namespace pf::chart
