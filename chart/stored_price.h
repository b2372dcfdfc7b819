#ifndef PF_CHART_STORED_PRICE_H_
#define PF_CHART_STORED_PRICE_H_

#include <memory>
#include <string_view>

namespace pf::chart {

// Reads the stored price of a .PRN line (7 characters, as the history
// holds it: "12 3/8", "101") with the export's own price conversion, but
// silently: the conversion reports a rejected price on the message line
// with a beep, and the chart must do neither. Its reports go to a
// display of its own that nobody sees.
class StoredPriceReader {
 public:
  StoredPriceReader();
  ~StoredPriceReader();
  StoredPriceReader(const StoredPriceReader&) = delete;
  StoredPriceReader& operator=(const StoredPriceReader&) = delete;

  // The price as a number; false when the conversion rejects it (a blank
  // or unreadable price), which leaves a gap in the chart.
  bool read(std::string_view price, double& value);

 private:
  struct Scratch;
  std::unique_ptr<Scratch> scratch_;
};

// Reads a decimal text as the export writes it ("12.375", ".5", "101"):
// digits with at most one point and at least one digit, nothing else.
bool readDecimal(std::string_view text, double& value);

}  // namespace pf::chart

#endif  // PF_CHART_STORED_PRICE_H_
