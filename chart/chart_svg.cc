/*
 * Builds the chart as one SVG text in the screen's colours, but at full resolution. chartSvg
 * derives a Layout from the picture's size and asks chartFrame for the columns scaled to the price
 * area's height in units. It then appends, through the Svg builder, the header, background, title,
 * legend, axes with grid and labels, price ranges and lines, and amount bars. Later elements paint
 * over earlier ones, so that order decides what stays visible.
 */
#include "chart/chart_svg.h"

#include <algorithm>
#include <cstdio>

#include "chart/chart_frame.h"
#include "chart/chart_screen.h"
#include "chart/prn_date.h"

namespace pf::chart {
namespace {

// Indexed by the colour numbers 0-15 of chart_screen.h, the same numbers the screen uses.
constexpr const char* kPalette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};
constexpr double kColumnWidth = 10;
constexpr double kLeft = 90;  // room for the price labels
constexpr double kRightMargin = 10;
constexpr double kLegendY = 38;
constexpr double kPriceTop = 52;
constexpr double kBelowAxis = 30;  // the date labels
constexpr double kAreaGap = 10;

// Where the parts of a picture of `size` go.
struct Layout {
  // The height between kPriceTop and the date labels, less the gap, goes one fifth to amounts and
  // the rest to prices; for 800x400: 400-52-30-10 = 308, amountHeight 61.6, priceHeight 246.4,
  // amountTop 308.4, axisY 370.
  explicit Layout(SvgSize size)
      : width(size.width),
        height(size.height),
        amountHeight((height - kPriceTop - kBelowAxis - kAreaGap) / 5),
        priceHeight(height - kPriceTop - kBelowAxis - kAreaGap - amountHeight),
        amountTop(kPriceTop + priceHeight + kAreaGap),
        axisY(amountTop + amountHeight) {}
  double width, height, amountHeight, priceHeight, amountTop, axisY;
};

// Two decimals for every coordinate and size, e.g. 61.6 is written as 61.60.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Besides the four XML-special characters, any byte outside printable ASCII, each byte of a
// multi-byte character included, becomes one '?'.
std::string escaped(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else if (c >= 0x20 && c < 0x7F)
      out += static_cast<char>(c);
    else
      out += '?';  // keeps the picture valid UTF-8 whatever the name holds
  }
  return out;
}

// Collects elements as text in the order drawn; that order is the paint order of the picture.
class Svg {
 public:
  void rect(double x, double y, double w, double h, int colour) {
    text_ += "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(w) +
             "\" height=\"" + number(h) + "\" fill=\"" + kPalette[colour] + "\"/>\n";
  }
  void line(double x1, double y1, double x2, double y2, int colour) {
    text_ += "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) +
             "\" y2=\"" + number(y2) + "\" stroke=\"" + kPalette[colour] + "\"/>\n";
  }
  void label(double x, double y, std::string_view text, int colour, const char* anchor) {
    text_ += "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" fill=\"" + kPalette[colour] +
             "\" text-anchor=\"" + anchor + "\">" + escaped(text) + "</text>\n";
  }
  void raw(const std::string& text) { text_ += text; }
  // A reference, so that chartSvg can move the finished text out instead of copying it.
  std::string& text() { return text_; }

 private:
  std::string text_;
};

// The height of a price (or percent, `value`) on the price axis; NaN for
// one a logarithmic axis cannot show.
double priceY(const Layout& layout, const PriceScale& scale, double value) {
  // Position 1 lands on kPriceTop and 0 on the bottom of the price area; e.g. 0.25 with
  // priceHeight 246.4 gives 52 + 184.8 = 236.8.
  return kPriceTop + layout.priceHeight * (1 - scale.position(value));
}

// Left edge of a 0-based column: column 0 at 90, column 3 at 120.
double columnX(int column) { return kLeft + column * kColumnWidth; }

// A line through one value a column, broken where a column has none.
void drawLine(Svg& svg, const Layout& layout, const ChartFrame& frame, const PriceScale& scale,
              double ChartColumn::*value, int colour) {
  std::string points;
  // Writes the points gathered so far as one polyline and starts afresh, so each gap in the data
  // ends one polyline and the next value begins another.
  auto flush = [&] {
    if (!points.empty()) {
      svg.raw("<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" +
              std::string(kPalette[colour]) + "\" points=\"" + points + "\"/>\n");
    }
    points.clear();
  };
  for (int c = 0; c < static_cast<int>(frame.columns.size()); ++c) {
    const double price = frame.columns[c].*value;
    // A missing price passes through as y, so the single test below drops both a missing value and
    // one the scale cannot place.
    const double y = hasValue(price) ? priceY(layout, scale, scale.shown(price)) : price;
    if (!hasValue(y)) {
      flush();
      continue;
    }
    // Each point sits at the middle of its column.
    points += number(columnX(c) + kColumnWidth / 2) + "," + number(y) + " ";
  }
  flush();
}

void drawPrices(Svg& svg, const Layout& layout, const ChartFrame& frame) {
  // The ranges and three of the lines share the file's scale; the second file's line uses
  // frame.secondPrices.
  const PriceScale& scale = frame.prices;
  for (int c = 0; c < static_cast<int>(frame.columns.size()); ++c) {
    const ChartColumn& column = frame.columns[c];
    if (!hasValue(column.low)) continue;
    const double top = priceY(layout, scale, scale.shown(column.high));
    const double bottom = priceY(layout, scale, scale.shown(column.low));
    // A high the scale cannot place skips the bar; a low it cannot place lets the bar reach the
    // bottom of the price area, and the bar is at least 1 unit tall so a column with high equal to
    // low still shows.
    if (!hasValue(top)) continue;
    const double height =
        std::max((hasValue(bottom) ? bottom : kPriceTop + layout.priceHeight) - top, 1.0);
    // Inset 2 units on each side, leaving a 6-unit bar.
    svg.rect(columnX(c) + 2, top, kColumnWidth - 4, height, kRangeColour);
  }
  // The stored-price line is drawn last, so it stays on top of the averages and the second file.
  drawLine(svg, layout, frame, scale, &ChartColumn::average200, kLongAverageColour);
  drawLine(svg, layout, frame, scale, &ChartColumn::average50, kShortAverageColour);
  drawLine(svg, layout, frame, frame.secondPrices, &ChartColumn::second, kSecondColour);
  drawLine(svg, layout, frame, scale, &ChartColumn::stored, kLineColour);
}

void drawAmounts(Svg& svg, const Layout& layout, const ChartFrame& frame) {
  // Written as !(x > 0) so that NaN, like zero, draws neither bars nor the label.
  if (!(frame.largestAmount > 0)) return;
  for (int c = 0; c < static_cast<int>(frame.columns.size()); ++c) {
    const double amount = frame.columns[c].amount;
    if (!(amount > 0)) continue;
    // The largest amount fills amountHeight; half of it gives 30.8 units at the default size, and
    // none is thinner than 1.
    const double height = std::max(layout.amountHeight * amount / frame.largestAmount, 1.0);
    svg.rect(columnX(c) + 1, layout.axisY - height, kColumnWidth - 2, height, kAmountColour);
  }
  // Labels the top of the amount area with the largest amount.
  svg.label(kLeft - 6, layout.amountTop + 10, readableAmount(frame.largestAmount, kLabelWidth),
            kAxisColour, "end");
}

void drawAxes(Svg& svg, const Layout& layout, const ChartFrame& frame) {
  // Right end of the last column: 90 + 70*10 = 790 for 70 columns.
  const double right = columnX(static_cast<int>(frame.columns.size()));
  svg.line(kLeft, kPriceTop, kLeft, layout.axisY, kAxisColour);
  svg.line(kLeft, layout.axisY, right, layout.axisY, kAxisColour);
  // Grid lines and price labels only when the frame has a price to scale.
  if (frame.anyPrice) {
    for (double tick : frame.prices.ticks()) {
      const double y = priceY(layout, frame.prices, tick);
      if (!hasValue(y)) continue;
      svg.line(kLeft, y, right, y, kGridColour);
      std::string label = frame.prices.label(tick);
      // A label wider than the 9 columns the screen allows is replaced by a compact form of the
      // same number.
      if (label.size() > kLabelWidth) label = compactNumber(tick, kLabelWidth);
      svg.label(kLeft - 6, y + 4, label, kAxisColour, "end");
    }
  }
  // A date label's tick and text start at the left edge of its column.
  for (const DateLabel& label : frame.dateLabels) {
    const double x = columnX(label.column);
    svg.line(x, layout.axisY, x, layout.axisY + 5, kAxisColour);
    svg.label(x, layout.axisY + 18, label.text, kAxisColour, "start");
  }
}

// The legend: a sample of each colour and what it shows, in a group of
// its own so that a reader of the picture finds it.
void drawLegend(Svg& svg, const Layout& layout, const std::vector<LegendEntry>& legend,
                const std::string& scaleNote) {
  svg.raw("<g id=\"legend\">\n");
  double x = kLeft;
  for (const LegendEntry& entry : legend) {
    // Width guessed from 12-unit monospace text, about 7.5 units per character; at the first entry
    // that would pass the right edge, it and all later entries are dropped.
    const double width = 24 + 7.5 * static_cast<double>(entry.text.size());
    if (x + width > layout.width) break;
    svg.rect(x, kLegendY - 9, 12, 10, entry.colour);
    svg.label(x + 16, kLegendY, entry.text, kAxisColour, "start");
    x += width + 12;
  }
  if (!scaleNote.empty())
    svg.label(layout.width - kRightMargin, kLegendY, scaleNote, kAxisColour, "end");
  svg.raw("</g>\n");
}

}  // namespace

int svgColumns(int width) {
  // One column per 10 units after the label room and margin; 800 gives (800-90-10)/10 = 70, the
  // screen's count, and never fewer than 1.
  return std::max(1, static_cast<int>((width - kLeft - kRightMargin) / kColumnWidth));
}

std::string chartSvg(std::string_view title, const PrnSeries& series, const ChartView& view,
                     const ChartOptions& options, std::string_view secondName, SvgSize size) {
  const Layout layout(size);
  // The price area's height, cut to whole units, stands in for the screen's rows, so the frame is
  // scaled one unit per row.
  const ChartFrame frame =
      chartFrame(series, view, static_cast<int>(layout.priceHeight), kPriceTicks, options);
  Svg svg;
  svg.raw(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "width=\"" +
      number(layout.width) + "\" height=\"" + number(layout.height) + "\" viewBox=\"0 0 " +
      number(layout.width) + " " + number(layout.height) +
      "\" font-family=\"monospace\" font-size=\"12\">\n");
  svg.rect(0, 0, layout.width, layout.height, kChartBackground);
  const int days = view.daysPerColumn();
  svg.label(8, 18,
            std::string(title) + "   " + dateText(view.firstDay()) + " to " +
                dateText(view.lastShownDay()) + "   " + std::to_string(days) +
                (days == 1 ? " day" : " days") + " a column",
            15, "start");
  // Right-aligned on the legend row: "log", then "% from" and a date when a second file is
  // compared from a day.
  std::string scaleNote = options.logarithmic ? "log" : "";
  if (options.second && frame.percentFrom != kNoDay) {
    scaleNote +=
        std::string(scaleNote.empty() ? "" : ", ") + "% from " + dateText(frame.percentFrom);
  }
  drawLegend(svg, layout, legendOf(options, title, secondName), scaleNote);
  drawAxes(svg, layout, frame);
  drawPrices(svg, layout, frame);
  drawAmounts(svg, layout, frame);
  svg.raw("</svg>\n");
  // The builder is not used again, so its text is moved out.
  return std::move(svg.text());
}

}  // namespace pf::chart
