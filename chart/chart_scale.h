#ifndef PF_CHART_CHART_SCALE_H_
#define PF_CHART_CHART_SCALE_H_

#include <string>
#include <vector>

namespace pf::chart {

// A price axis: the values from `low` to `high` spread over `pixels`
// pixels (pixel 0 at the bottom), labelled at the whole multiples of
// `step` between them.
struct PriceScale {
  double low = 0;
  double high = 1;
  double step = 1;
  int pixels = 1;

  // The pixel holding `value`: pixel p holds [low + p * h, low + (p+1) * h)
  // with h = (high - low) / pixels; values outside land on the first or
  // last pixel.
  int pixelOf(double value) const;
  // The labelled values, low to high.
  std::vector<double> ticks() const;
  // `value` written with as many decimals as the step needs (at most 4).
  std::string label(double value) const;
};

// The scale for values from `minimum` to `maximum` over `pixels` pixels,
// so that the values use every pixel, with about `ticks` labelled values:
// the step is 1, 2, 2.5 or 5 times a power of ten. A single value gets a
// band around it.
PriceScale priceScaleFor(double minimum, double maximum, int pixels, int ticks);

// The height in pixels of a bar for `amount` when `largest` fills
// `pixels`: 0 for nothing (zero, negative or missing), at least 1 for any
// amount above zero.
int barPixels(double amount, double largest, int pixels);

// `value` in at most `width` characters, never more: plain when it fits,
// else with K, M, G or T (12345678 -> "12.3M" in 5), else as a power of
// ten (9.99E99 -> "1.0E100" in 7, "1E100" in 5); `width` "#" when not
// even that fits.
std::string compactNumber(double value, std::size_t width);

}  // namespace pf::chart

#endif  // PF_CHART_CHART_SCALE_H_
