#include "chart/chart_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace pf::chart {
namespace {

// The step of 1, 2, 2.5 or 5 times a power of ten nearest to a
// `ticks`th of `span`.
double niceStep(double span, int ticks) {
  const double raw = span / std::max(ticks, 1);
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double best = magnitude;
  for (double factor : {2.0, 2.5, 5.0, 10.0}) {
    if (std::fabs(std::log(factor * magnitude / raw)) < std::fabs(std::log(best / raw))) {
      best = factor * magnitude;
    }
  }
  return best;
}

int decimalsFor(double step) {
  int decimals = 0;
  while (decimals < 4 && std::fabs(step * std::pow(10.0, decimals) -
                                   std::round(step * std::pow(10.0, decimals))) > 1e-6) {
    ++decimals;
  }
  return decimals;
}

}  // namespace

double PriceScale::shown(double price) const { return base > 0 ? (price / base - 1) * 100 : price; }

namespace {
// The measure a logarithmic axis takes the logarithm of: the price, or
// 100 plus the percent (the price as a percent of the base).
double logMeasure(double value, double base) { return base > 0 ? value + 100 : value; }
}  // namespace

double PriceScale::position(double value) const {
  if (!logarithmic) return (value - low) / (high - low);
  const double v = logMeasure(value, base);
  if (!(v > 0)) return std::nan("");
  const double l = std::log(logMeasure(low, base));
  return (std::log(v) - l) / (std::log(logMeasure(high, base)) - l);
}

int PriceScale::pixelOf(double value) const {
  const double at = position(value) * pixels;
  if (!(at >= 0)) return 0;  // NaN too
  return std::min(static_cast<int>(at), pixels - 1);
}

std::vector<double> PriceScale::ticks() const {
  std::vector<double> values;
  if (logarithmic) {
    // Powers of ten, else 1, 2 and 5 times them, else every digit: the
    // first that labels the axis three times; on a short axis, where none
    // does, the even steps of a linear one.
    const double least = logMeasure(low, base), most = logMeasure(high, base);
    std::vector<double> best;
    for (const std::vector<double>& mantissas :
         {std::vector<double>{1}, {1, 2, 5}, {1, 2, 3, 4, 5, 6, 7, 8, 9}}) {
      best.clear();
      for (int power = static_cast<int>(std::floor(std::log10(least)));
           power <= std::ceil(std::log10(most)) && best.size() <= 1000; ++power) {
        for (double m : mantissas) {
          const double v = m * std::pow(10.0, power);
          if (v >= least * (1 - 1e-9) && v <= most * (1 + 1e-9)) best.push_back(v);
        }
      }
      if (best.size() >= 3) break;
    }
    if (best.size() >= 3) {
      for (double v : best) values.push_back(base > 0 ? v - 100 : v);
      return values;
    }
  }
  const double first = std::ceil(low / step - 1e-9);
  for (long k = 0; k <= 1000; ++k) {
    const double value = (first + k) * step;
    if (value > high + step * 1e-9) break;
    values.push_back(value);
  }
  return values;
}

std::string PriceScale::label(double value) const {
  char text[64];
  const int decimals =
      logarithmic ? decimalsFor(std::fabs(logMeasure(value, base))) : decimalsFor(step);
  std::snprintf(text, sizeof text, "%.*f%s", decimals, value, base > 0 ? "%" : "");
  return text;
}

PriceScale priceScaleFor(double minimum, double maximum, int pixels, int ticks, bool logarithmic,
                         double base) {
  PriceScale scale;
  scale.pixels = std::max(pixels, 1);
  scale.base = base;
  if (!std::isfinite(minimum) || !std::isfinite(maximum) || maximum < minimum) {
    minimum = maximum = 0;
  }
  double span = maximum - minimum;
  if (span <= std::fabs(maximum) * 1e-12) {
    // One value: a band around it.
    span = std::fabs(minimum) > 0 ? std::fabs(minimum) / 10 : 1;
    minimum -= span / 2;
    maximum += span / 2;
  }
  // The values fill the pixels; the labels fall where they fall.
  scale.low = minimum;
  scale.high = maximum;
  scale.step = niceStep(maximum - minimum, ticks);
  scale.logarithmic = logarithmic && logMeasure(minimum, base) > 0;
  return scale;
}

int barPixels(double amount, double largest, int pixels) {
  if (!(amount > 0) || !(largest > 0)) return 0;
  const int height = static_cast<int>(std::ceil(amount / largest * pixels - 1e-9));
  return std::clamp(height, 1, pixels);
}

std::string readableAmount(double value, std::size_t width) {
  static constexpr struct {
    double unit;
    char suffix;
  } kUnits[] = {{1e12, 'T'}, {1e9, 'G'}, {1e6, 'M'}, {1e3, 'K'}};
  const double size = std::fabs(value);
  if (!(size >= 1e4) || size >= 999.95e12) return compactNumber(value, width);
  for (const auto& unit : kUnits) {
    if (size < unit.unit * 0.99995) continue;  // 999999 is "1.0M", not "1000K"
    char text[32];
    const double count = value / unit.unit;
    std::snprintf(text, sizeof text, "%.*f%c", std::fabs(count) < 99.95 ? 1 : 0, count,
                  unit.suffix);
    if (std::strlen(text) <= width) return text;
    break;
  }
  return compactNumber(value, width);
}

std::string compactNumber(double value, std::size_t width) {
  char text[400];  // "%.0f" of the largest double is 309 digits
  if (static_cast<std::size_t>(std::snprintf(text, sizeof text, "%.0f", value)) <= width) {
    return text;
  }
  static constexpr struct {
    double unit;
    char suffix;
  } kUnits[] = {{1e3, 'K'}, {1e6, 'M'}, {1e9, 'G'}, {1e12, 'T'}};
  for (auto unit = std::rbegin(kUnits); unit != std::rend(kUnits); ++unit) {
    if (std::fabs(value) < unit->unit) continue;
    for (int decimals = 1; decimals >= 0; --decimals) {
      std::snprintf(text, sizeof text, "%.*f%c", decimals, value / unit->unit, unit->suffix);
      if (std::strlen(text) <= width) return text;
    }
  }
  // Past the units: a power of ten as an amount is written, "1.2E15".
  for (int decimals = 1; decimals >= 0; --decimals) {
    std::snprintf(text, sizeof text, "%.*E", decimals, value);
    std::string number = text;
    const auto e = number.find('E');
    if (e == std::string::npos) break;  // inf or nan, which fit above
    const bool down = number[e + 1] == '-';
    std::string exponent = number.substr(e + 2);
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    number = number.substr(0, e) + "E" + (down ? "-" : "") + exponent;
    if (number.size() <= width) return number;
  }
  return std::string(width, '#');  // no number fits so few columns
}

}  // namespace pf::chart
