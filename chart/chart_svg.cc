#include "chart/chart_svg.h"

#include <cstdio>

#include "chart/chart_frame.h"
#include "chart/chart_screen.h"
#include "chart/prn_date.h"

namespace pf::chart {
namespace {

constexpr const char* kPalette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};
constexpr double kColumnWidth = 10;
constexpr double kLeft = 90;  // room for the price labels
constexpr double kPriceTop = 30;
constexpr double kPriceHeight = 240;
constexpr double kAmountTop = 280;
constexpr double kAmountHeight = 64;
constexpr double kAxisY = kAmountTop + kAmountHeight;
constexpr double kWidth = kLeft + kPlotColumns * kColumnWidth + 10;
constexpr double kHeight = kAxisY + 30;

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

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
  std::string& text() { return text_; }

 private:
  std::string text_;
};

double priceY(const PriceScale& scale, double value) {
  return kPriceTop + kPriceHeight * (scale.high - value) / (scale.high - scale.low);
}

double columnX(int column) { return kLeft + column * kColumnWidth; }

void drawPrices(Svg& svg, const ChartFrame& frame) {
  const PriceScale& scale = frame.prices;
  for (int c = 0; c < static_cast<int>(frame.columns.size()); ++c) {
    const ChartColumn& column = frame.columns[c];
    if (!hasValue(column.low)) continue;
    const double top = priceY(scale, column.high);
    const double height = std::max(priceY(scale, column.low) - top, 1.0);
    svg.rect(columnX(c) + 2, top, kColumnWidth - 4, height, kRangeColour);
  }
  std::string points;
  auto flush = [&] {
    if (!points.empty()) {
      svg.raw("<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" +
              std::string(kPalette[kLineColour]) + "\" points=\"" + points + "\"/>\n");
    }
    points.clear();
  };
  for (int c = 0; c < static_cast<int>(frame.columns.size()); ++c) {
    const double stored = frame.columns[c].stored;
    if (!hasValue(stored)) {
      flush();
      continue;
    }
    points += number(columnX(c) + kColumnWidth / 2) + "," + number(priceY(scale, stored)) + " ";
  }
  flush();
}

void drawAmounts(Svg& svg, const ChartFrame& frame) {
  if (!(frame.largestAmount > 0)) return;
  for (int c = 0; c < static_cast<int>(frame.columns.size()); ++c) {
    const double amount = frame.columns[c].amount;
    if (!(amount > 0)) continue;
    const double height = std::max(kAmountHeight * amount / frame.largestAmount, 1.0);
    svg.rect(columnX(c) + 1, kAxisY - height, kColumnWidth - 2, height, kAmountColour);
  }
  svg.label(kLeft - 6, kAmountTop + 10, compactNumber(frame.largestAmount, kLabelWidth),
            kAxisColour, "end");
}

void drawAxes(Svg& svg, const ChartFrame& frame) {
  const double right = columnX(kPlotColumns);
  svg.line(kLeft, kPriceTop, kLeft, kAxisY, kAxisColour);
  svg.line(kLeft, kAxisY, right, kAxisY, kAxisColour);
  if (frame.anyPrice) {
    for (double tick : frame.prices.ticks()) {
      const double y = priceY(frame.prices, tick);
      svg.line(kLeft, y, right, y, kGridColour);
      svg.label(kLeft - 6, y + 4, frame.prices.label(tick), kAxisColour, "end");
    }
  }
  for (const DateLabel& label : frame.dateLabels) {
    const double x = columnX(label.column);
    svg.line(x, kAxisY, x, kAxisY + 5, kAxisColour);
    svg.label(x, kAxisY + 18, label.text, kAxisColour, "start");
  }
}

}  // namespace

std::string chartSvg(std::string_view title, const PrnSeries& series, const ChartView& view) {
  const ChartFrame frame = chartFrame(series, view, static_cast<int>(kPriceHeight), kPriceTicks);
  Svg svg;
  svg.raw(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "width=\"" +
      number(kWidth) + "\" height=\"" + number(kHeight) + "\" viewBox=\"0 0 " + number(kWidth) +
      " " + number(kHeight) + "\" font-family=\"monospace\" font-size=\"12\">\n");
  svg.rect(0, 0, kWidth, kHeight, kChartBackground);
  const int days = view.daysPerColumn();
  svg.label(8, 18,
            std::string(title) + "   " + dateText(view.firstDay()) + " to " +
                dateText(view.lastDay()) + "   " + std::to_string(days) +
                (days == 1 ? " day" : " days") + " a column",
            15, "start");
  drawAxes(svg, frame);
  drawPrices(svg, frame);
  drawAmounts(svg, frame);
  svg.raw("</svg>\n");
  return std::move(svg.text());
}

}  // namespace pf::chart
