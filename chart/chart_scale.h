#ifndef PF_CHART_CHART_SCALE_H_
#define PF_CHART_CHART_SCALE_H_

#include <string>
#include <vector>

namespace pf::chart {

// A price axis: the values from `low` to `high` spread over `pixels`
// pixels (pixel 0 at the bottom), evenly or, when `logarithmic`, so that
// equal ratios take equal heights. The values are prices, or with a
// `base` above zero the percent change of a price from the base (a price
// of 1.2 times the base is 20). Linear axes are labelled at the whole
// multiples of `step`, logarithmic ones at the powers of ten, or 1, 2
// and 5 times them, or every digit times them (of 100 plus the percent on
// a percent axis), and where none of these gives three labels (a short
// axis) at the multiples of `step` as well.
struct PriceScale {
  double low = 0;
  double high = 1;
  double step = 1;
  int pixels = 1;
  bool logarithmic = false;
  double base = 0;  // above zero: the values are percent of this price

  // The value a price shows as: itself, or its percent change from base.
  double shown(double price) const;
  // Where `value` stands between low (0) and high (1); NaN for a value a
  // logarithmic axis cannot show (zero or below on its own measure).
  double position(double value) const;
  // The pixel holding `value`: pixel p holds the positions [p, p+1) /
  // pixels; values outside land on the first or last pixel, NaN on the
  // first.
  int pixelOf(double value) const;
  int pixelOfPrice(double price) const { return pixelOf(shown(price)); }
  // The labelled values, low to high.
  std::vector<double> ticks() const;
  // `value` written with as many decimals as the labels need (at most 4),
  // with "%" on a percent axis.
  std::string label(double value) const;
};

// The scale for values from `minimum` to `maximum` over `pixels` pixels,
// so that the values use every pixel, with about `ticks` labelled values:
// the step is 1, 2, 2.5 or 5 times a power of ten. A single value gets a
// band around it. A logarithmic scale needs values above zero (above -100
// on a percent axis, `base` > 0); the caller leaves the others out.
PriceScale priceScaleFor(double minimum, double maximum, int pixels, int ticks,
                         bool logarithmic = false, double base = 0);

// The height in pixels of a bar for `amount` when `largest` fills
// `pixels`: 0 for nothing (zero, negative or missing), at least 1 for any
// amount above zero.
int barPixels(double amount, double largest, int pixels);

// An amount as a person reads it: below 10,000 as compactNumber writes
// it, above in thousands, millions, billions or trillions with one
// decimal below 100 of them (12696200 -> "12.7M", 123456 -> "123K"), past
// those as a power of ten; never more than `width` characters.
std::string readableAmount(double value, std::size_t width);

// `value` in at most `width` characters, never more: plain when it fits,
// else with K, M, G or T (12345678 -> "12.3M" in 5), else as a power of
// ten (9.99E99 -> "1.0E100" in 7, "1E100" in 5); `width` "#" when not
// even that fits.
std::string compactNumber(double value, std::size_t width);

}  // namespace pf::chart

#endif  // PF_CHART_CHART_SCALE_H_
