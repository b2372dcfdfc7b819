#ifndef PF_CHART_STORED_PRICE_H_
#define PF_CHART_STORED_PRICE_H_

#include <string_view>

#include "pricing/price_conversions.h"

namespace pf::chart {

// Reads the stored price of a .PRN line (7 characters, as the history
// holds it: "12 3/8", "101") with the export's own price reading, but
// silently: the chart neither reports a rejected price nor moves a
// cursor. Conversions are remembered, as the export remembers them.
class StoredPriceReader {
 public:
  // The price as a number; false when the reading rejects it (a blank or
  // unreadable price), which leaves a gap in the chart.
  bool read(std::string_view price, double& value);

 private:
  pricing::PriceConversions conversions_;
};

// Reads a decimal text as the export writes it ("12.375", ".5", "101"):
// digits with at most one point and at least one digit, nothing else.
bool readDecimal(std::string_view text, double& value);

}  // namespace pf::chart

#endif  // PF_CHART_STORED_PRICE_H_
