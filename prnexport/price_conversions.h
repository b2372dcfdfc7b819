#ifndef PF_PRNEXPORT_PRICE_CONVERSIONS_H_
#define PF_PRNEXPORT_PRICE_CONVERSIONS_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "prnexport/convert_price.h"

namespace pf::prnexport {

// convertPrice with a memory of the 7-character price texts it has
// already read. A history repeats the same prices over and over, and the
// export converts two of them a line, so most conversions are found here.
// A found conversion has the same effect as converting again (the cursor
// made visible where the scan would); rejected prices are never kept, so
// their report is shown every time.
class PriceConversions {
 public:
  ConvertedPrice convert(console::Console& console, std::string_view price);

 private:
  static constexpr std::size_t kPriceWidth = 7;
  static constexpr std::size_t kSlots = 4096;  // a power of two
  struct Slot {
    std::uint64_t key = 0;  // the price's bytes, 0 for an empty slot
    ConvertedPrice value;
  };
  std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
};

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_PRICE_CONVERSIONS_H_
