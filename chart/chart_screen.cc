/*
 * Draws a whole chart screen on a text console: a title row, a price area with its labelled axis,
 * an amount area of bars, a date axis, a cursor mark, a row of the cursor's values and a notice
 * row. drawChartScreen gets the layout from the display and first blanks each region. Then, with a
 * view, it builds one ChartFrame whose price scale has two pixels for each text row. Lines and
 * bars are drawn into PixelCanvas objects, which drawPlot turns into cells one at a time through
 * putCell. The price axis is drawn before the price plot because the rows it labels become the
 * rows that get grid dots.
 */
#include "chart/chart_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "chart/prn_date.h"
#include "platform/cp437.h"

namespace pf::chart {
namespace {

// Glyphs as code page 437 bytes; putCell narrows each one to a char and writes it as a single
// cell.
constexpr std::uint8_t kVertical = 0xB3;
constexpr std::uint8_t kTickLeft = 0xB4;  // ┤
constexpr std::uint8_t kCorner = 0xC0;    // └
constexpr std::uint8_t kHorizontal = 0xC4;
constexpr std::uint8_t kTickDown = 0xC2;  // ┬
constexpr std::uint8_t kGridDot = 0xFA;

// Sets the colour and the position before writing, so that the one character lands at (row,
// column) in the glyph's colours.
void putCell(console::Console& console, int row, int column, const CellGlyph& glyph) {
  console.setTextColor(glyph.foreground, glyph.background);
  console.moveCursor(row, column);
  const char character = static_cast<char>(glyph.character);
  console.writeText(std::string_view(&character, 1), false);
}

// A longer text keeps its left part; a shorter one is padded on the left, so "12.5" in 6 becomes "
// 12.5".
std::string rightAligned(std::string text, std::size_t width) {
  if (text.size() > width) return text.substr(0, width);
  return std::string(width - text.size(), ' ') + text;
}

// Four decimals, then trailing zeros and a bare point are stripped: "12.5000" gives "12.5", and
// "100.0000" gives "100." and then "100", because the point stops the strip before the whole
// digits.
std::string priceText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string s = text;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

// The width of each value on row 24: the row holds four and their labels.
constexpr std::size_t kValueWidth = 9;

// `value` in at most kValueWidth characters; "-" for none.
std::string valueOrDash(double value) {
  // Plain text wins when it fits: 1234567.125 prints as "1234567.125", which is 11 characters, so
  // compactNumber gives "1234567".
  if (!hasValue(value)) return "-";
  const std::string text = priceText(value);
  return text.size() <= kValueWidth ? text : compactNumber(value, kValueWidth);
}

// The text row (0 at the top of an area of `rows`) of pixel y.
int rowOfPixel(int y, int rows) { return rows - 1 - y / 2; }

// A host file name as code page 437 where it can be, so that an accented
// name reads as itself; its bytes otherwise (each shown as some glyph).
std::string shownName(const std::string& name) {
  // When utf8ToCp437 yields nothing, the name's own bytes are shown.
  return platform::utf8ToCp437(name).value_or(name);
}

// The screen column of the first legend entry's colour block.
constexpr int kLegendColumn = 2;

void drawTitle(console::Console& console, const ChartLayout& layout, const ChartTitle& title,
               const ChartView* view) {
  // The title row is blanked across the full width first, and the name and dates are then written
  // over it.
  writeAt(console, kTitleRow, 1, std::string(layout.columns, ' '), 15, 1);
  std::string right;
  if (view) {
    const int days = view->daysPerColumn();
    right = dateText(view->firstDay()) + " to " + dateText(view->lastShownDay()) + "  " +
            std::to_string(days) + (days == 1 ? " day" : " days") + " a column ";
  }
  std::string place;
  if (title.fileCount > 1) {
    place =
        "  (" + std::to_string(title.fileNumber) + " of " + std::to_string(title.fileCount) + ")";
  }
  // A long name gives way to the place and the dates.
  const std::size_t room = layout.columns - 1 - right.size() - place.size() - 2;
  std::string name = shownName(title.fileName);
  // Truncated names end in "..." and take exactly `room` characters.
  if (name.size() > room) name = name.substr(0, room - 3) + "...";
  writeAt(console, kTitleRow, 1, " " + name + place, 15, 1);
  if (!right.empty()) {
    // Starts at columns + 1 - size so that the last character lands on the last column: with 80
    // columns and 30 characters, columns 51 to 80.
    writeAt(console, kTitleRow, layout.columns + 1 - static_cast<int>(right.size()), right, 14, 1);
  }
}

void clearChartArea(console::Console& console, const ChartLayout& layout) {
  // Everything from the top price row down to the date labels is blanked, and the axis lines are
  // then redrawn. Later tick glyphs overwrite these axis cells, so this has to run first.
  for (int row = kPriceTopRow; row <= layout.dateLabelRow(); ++row) {
    writeAt(console, row, 1, std::string(layout.columns, ' '), kAxisColour, kChartBackground);
  }
  for (int row = kPriceTopRow; row < layout.dateAxisRow(); ++row) {
    putCell(console, row, kAxisColumn, {kVertical, kAxisColour, kChartBackground});
  }
  putCell(console, layout.dateAxisRow(), kAxisColumn, {kCorner, kAxisColour, kChartBackground});
  writeAt(console, layout.dateAxisRow(), kPlotColumn,
          std::string(layout.plotColumns(), static_cast<char>(kHorizontal)), kAxisColour,
          kChartBackground);
}

// The rows of the price area that carry a label, as pixels of the canvas.
void drawPriceAxis(console::Console& console, const ChartLayout& layout, const PriceScale& scale,
                   std::vector<int>& tickRows) {
  // Ticks come low to high, so their rows decrease. A tick less than two rows above the last
  // placed label is skipped, which keeps a blank row between labels: after row 20, row 19 is
  // skipped and row 18 is placed. The value -10 only marks that no label has been placed yet.
  int lastRow = -10;
  for (double tick : scale.ticks()) {
    const int row = kPriceTopRow + rowOfPixel(scale.pixelOf(tick), layout.priceRows());
    // The row is computed before this check, and pixelOf puts a NaN position on pixel 0, so ticks
    // a logarithmic axis cannot show must be dropped here.
    if (!hasValue(scale.position(tick))) continue;
    if (lastRow - row < 2 && lastRow >= 0) continue;
    lastRow = row;
    tickRows.push_back(row);
    std::string label = scale.label(tick);
    // Too wide a label is rewritten from the raw tick by compactNumber, with no "%" added.
    if (label.size() > kLabelWidth) label = compactNumber(tick, kLabelWidth);
    writeAt(console, row, 1, rightAligned(label, kLabelWidth), kAxisColour, kChartBackground);
    putCell(console, row, kAxisColumn, {kTickLeft, kAxisColour, kChartBackground});
  }
}

void drawPlot(console::Console& console, const PixelCanvas& canvas, int topRow, int rows,
              const std::vector<int>& gridRows) {
  for (int row = 0; row < rows; ++row) {
    // Grid rows are screen rows, so they are compared with topRow + row.
    const bool grid = std::find(gridRows.begin(), gridRows.end(), topRow + row) != gridRows.end();
    for (int x = 0; x < canvas.width(); ++x) {
      CellGlyph glyph = canvas.cellAt(x, row, kChartBackground);
      // Only blank cells get a dot, and only in odd columns.
      if (glyph.character == ' ' && grid && x % 2 == 1)
        glyph = {kGridDot, kGridColour, kChartBackground};
      putCell(console, topRow + row, kPlotColumn + x, glyph);
    }
  }
}

void drawAmountAxis(console::Console& console, const ChartLayout& layout, double largest) {
  // Zero, negative or NaN largest amounts leave the amount axis unlabelled.
  if (!(largest > 0)) return;
  // Only the top row of the amount area is labelled, with the largest amount.
  writeAt(console, layout.amountTopRow(), 1,
          rightAligned(readableAmount(largest, kLabelWidth), kLabelWidth), kAxisColour,
          kChartBackground);
  putCell(console, layout.amountTopRow(), kAxisColumn, {kTickLeft, kAxisColour, kChartBackground});
}

void drawDateAxis(console::Console& console, const ChartLayout& layout,
                  const std::vector<DateLabel>& labels) {
  for (const DateLabel& label : labels) {
    // The tick sits on the axis row and the text starts in the same column one row below; writeAt
    // cuts text that would pass the screen edge.
    putCell(console, layout.dateAxisRow(), kPlotColumn + label.column,
            {kTickDown, kAxisColour, kChartBackground});
    writeAt(console, layout.dateLabelRow(), kPlotColumn + label.column, label.text, kAxisColour,
            kChartBackground);
  }
}

// A percent change in at most kValueWidth characters: "+12.5%".
std::string percentText(double value) {
  if (!hasValue(value)) return "-";
  char text[64];
  // For example, 12.46 gives "+12.5%".
  std::snprintf(text, sizeof text, "%+.1f%%", value);
  if (std::strlen(text) <= kValueWidth) return text;
  // On overflow the number gets two fewer columns for the sign and "%": 123456.7 is "+123456.7%",
  // 10 characters, and becomes "+123457%". Negative numbers carry their own "-" from
  // compactNumber.
  return (value > 0 ? "+" : "") + compactNumber(value, kValueWidth - 2) + "%";
}

void drawLegend(console::Console& console, const ChartLayout& layout, const ChartTitle& title,
                const ChartView* view, const ChartOptions& options) {
  writeAt(console, kLegendRow, 1, std::string(layout.columns, ' '), kAxisColour, kChartBackground);
  if (!view) return;
  const std::string scale = options.logarithmic ? "log" : "";
  // The last column an entry may use, which leaves a gap before the scale name: with 80 columns
  // and "log", end is 76 and "log" fills 78 to 80.
  const int end = layout.columns - static_cast<int>(scale.size()) - 1;
  int column = kLegendColumn;
  for (const LegendEntry& entry :
       legendOf(options, shownName(title.fileName), shownName(title.secondName))) {
    // Each entry is a colour block, a space and its text; the next entry starts two columns after
    // it.
    const int width = 2 + static_cast<int>(entry.text.size());
    // The first entry that would pass `end` ends the legend, so the entries to its right are
    // dropped.
    if (column + width - 1 > end) break;
    putCell(console, kLegendRow, column, {kFullBlock, entry.colour, kChartBackground});
    writeAt(console, kLegendRow, column + 2, entry.text, kAxisColour, kChartBackground);
    column += width + 2;
  }
  writeAt(console, kLegendRow, end + 2, scale, kAxisColour, kChartBackground);
}

// The column of the cursor, marked below the axis.
void drawCursor(console::Console& console, const ChartLayout& layout, const ChartView& view) {
  // Overwrites the axis line or date tick in the cursor's column with byte 0x1E.
  putCell(console, layout.dateAxisRow(), kPlotColumn + view.cursor(),
          {0x1E, kCursorColour, kChartBackground});
}

// Draws the line through `values` (one a column, NaN for none) in
// `colour` on `canvas`.
void drawLine(PixelCanvas& canvas, const ChartFrame& frame, const PriceScale& scale,
              double ChartColumn::*value, int colour) {
  // kEmpty marks that the line is broken, at the start or after a column the line cannot show.
  int previous = PixelCanvas::kEmpty;
  for (int x = 0; x < canvas.width(); ++x) {
    const double price = frame.columns[x].*value;
    // The position only tests whether the scale can show the price. A missing price is passed on
    // as itself, which hasValue also rejects.
    const double at = hasValue(price) ? scale.position(scale.shown(price)) : price;
    if (!hasValue(at)) {
      previous = PixelCanvas::kEmpty;
      continue;
    }
    const int y = scale.pixelOfPrice(price);
    if (previous == PixelCanvas::kEmpty || previous == y) {
      canvas.set(x, y, colour);
    } else {
      // Fills from one pixel past the previous point up to y, so that consecutive columns join:
      // previous 3 and y 7 fill pixels 4 to 7 in column x.
      canvas.fill(x, previous < y ? previous + 1 : previous - 1, y, colour);
    }
    previous = y;
  }
}

}  // namespace

std::vector<LegendEntry> legendOf(const ChartOptions& options, std::string_view name,
                                  std::string_view secondName) {
  // The order here is the order drawLegend lays the entries out left to right. With a second file,
  // the price entry takes the first file's name.
  std::vector<LegendEntry> legend{{"range", kRangeColour}};
  legend.push_back({options.second ? std::string(name) : "price", kLineColour});
  if (options.averages) {
    legend.push_back({std::to_string(kShortAverage) + "-day", kShortAverageColour});
    legend.push_back({std::to_string(kLongAverage) + "-day", kLongAverageColour});
  }
  if (options.second) legend.push_back({std::string(secondName), kSecondColour});
  legend.push_back({"amount", kAmountColour});
  return legend;
}

std::string cursorValues(const ChartFrame& frame, const ChartView& view,
                         const ChartOptions& options, std::string_view secondName, int width) {
  const ChartColumn& column = frame.columns[view.cursor()];
  // A column with no lines still shows its date, taken from the view.
  std::string row =
      " " + dateText(column.day != kNoDay ? column.day : view.dayOfColumn(view.cursor()));
  if (column.day == kNoDay) return row + "  no lines";
  // An item is added only when it fits whole within `width`. A skipped item does not stop shorter
  // ones that come after it.
  const auto add = [&](std::string item) {
    if (row.size() + 2 + item.size() <= static_cast<std::size_t>(width)) {
      row += "  " + item;
    }
  };
  std::string price = "price " + valueOrDash(column.stored);
  if (options.second) price += " " + percentText(frame.prices.shown(column.stored));
  add(price);
  if (options.second) {
    // The second name is cut to 12 characters to leave room for its value and percent.
    add(std::string(secondName.substr(0, 12)) + " " + valueOrDash(column.second) + " " +
        percentText(frame.secondPrices.shown(column.second)));
  }
  add("low " + valueOrDash(column.low));
  add("high " + valueOrDash(column.high));
  add("amount " + (hasValue(column.amount) ? readableAmount(column.amount, kValueWidth) : "-"));
  if (options.averages) {
    add(std::to_string(kShortAverage) + "-day " + valueOrDash(column.average50));
    add(std::to_string(kLongAverage) + "-day " + valueOrDash(column.average200));
  }
  return row;
}

PixelCanvas priceCanvas(const ChartFrame& frame, int rows) {
  PixelCanvas canvas(static_cast<int>(frame.columns.size()), rows);
  const PriceScale& scale = frame.prices;
  for (int x = 0; x < canvas.width(); ++x) {
    const ChartColumn& column = frame.columns[x];
    // Only `low` is tested before its range is filled up to `high`.
    if (hasValue(column.low)) {
      canvas.fill(x, scale.pixelOfPrice(column.low), scale.pixelOfPrice(column.high), kRangeColour);
    }
  }
  // The lines are drawn in this order: the long average, the short average, the second file, and
  // the stored price last.
  drawLine(canvas, frame, scale, &ChartColumn::average200, kLongAverageColour);
  drawLine(canvas, frame, scale, &ChartColumn::average50, kShortAverageColour);
  drawLine(canvas, frame, frame.secondPrices, &ChartColumn::second, kSecondColour);
  drawLine(canvas, frame, scale, &ChartColumn::stored, kLineColour);
  return canvas;
}

PixelCanvas amountCanvas(const ChartFrame& frame, int rows) {
  PixelCanvas canvas(static_cast<int>(frame.columns.size()), rows);
  for (int x = 0; x < canvas.width(); ++x) {
    // barPixels gives any positive amount at least one pixel, so a bar fills pixels 0 up to height
    // - 1.
    const int height = barPixels(frame.columns[x].amount, frame.largestAmount, canvas.height());
    if (height > 0) canvas.fill(x, 0, height - 1, kAmountColour);
  }
  return canvas;
}

void writeAt(console::Console& console, int row, int column, std::string_view text, int foreground,
             int background) {
  const int columns = console.machine().display.columns();
  // Columns outside 1..columns are ignored. Otherwise the text is cut at the right edge: with 80
  // columns and a start at 78, 3 characters are written.
  if (column < 1 || column > columns) return;
  console.setTextColor(foreground, background);
  console.moveCursor(row, column);
  console.writeText(text.substr(0, columns + 1 - column), false);
}

ChartLayout layoutOf(console::Console& console) {
  const auto& display = console.machine().display;
  return {display.columns(), display.rows()};
}

void drawChartScreen(console::Console& console, const ChartTitle& title, const PrnSeries& series,
                     const ChartView* view, const ChartOptions& options) {
  const ChartLayout layout = layoutOf(console);
  console.moveCursor(std::nullopt, std::nullopt, false);
  drawTitle(console, layout, title, view);
  clearChartArea(console, layout);
  writeAt(console, layout.valuesRow(), 1, std::string(layout.columns, ' '), 7, 0);
  drawLegend(console, layout, title, view, options);
  if (view) {
    // The scale gets two pixels for each price row, matching the two pixels per text row that
    // rowOfPixel assumes.
    const ChartFrame frame =
        chartFrame(series, *view, 2 * layout.priceRows(), layout.priceTicks(), options);
    std::vector<int> tickRows;
    // Without any price, no tick rows are collected, so the plot gets no grid dots either.
    if (frame.anyPrice) drawPriceAxis(console, layout, frame.prices, tickRows);
    drawPlot(console, priceCanvas(frame, layout.priceRows()), kPriceTopRow, layout.priceRows(),
             tickRows);
    drawAmountAxis(console, layout, frame.largestAmount);
    drawPlot(console, amountCanvas(frame, layout.amountRows()), layout.amountTopRow(),
             layout.amountRows(), {});
    drawDateAxis(console, layout, frame.dateLabels);
    drawCursor(console, layout, *view);
    writeAt(console, layout.valuesRow(), 1,
            cursorValues(frame, *view, options, shownName(title.secondName), layout.columns), 7, 0);
  }
  // The notice row is drawn whether or not there is a view.
  writeAt(console, layout.noticeRow(), 1, std::string(layout.columns, ' '), 14, 1);
  writeAt(console, layout.noticeRow(), 3, kChartNotice, 14, 1);
}

}  // namespace pf::chart
