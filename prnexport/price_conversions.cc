#include "prnexport/price_conversions.h"

#include <cstring>

namespace pf::prnexport {

ConvertedPrice PriceConversions::convert(console::Console& console, std::string_view price) {
  if (price.size() != kPriceWidth) return convertPrice(console, price);
  // Seven bytes and a marker bit in the eighth, so that no price is 0.
  std::uint64_t key = std::uint64_t{1} << 63;
  std::memcpy(&key, price.data(), kPriceWidth);
  Slot& slot = slots_[(key * 0x9E3779B97F4A7C15ull) >> 52 & (kSlots - 1)];
  if (slot.key == key) {
    if (slot.value.cursorShown && !console.machine().display.cursor.visible) {
      console.moveCursor(std::nullopt, std::nullopt, true);
    }
    return slot.value;
  }
  const ConvertedPrice converted = convertPrice(console, price);
  if (!converted.priceRejected) slot = {key, converted};
  return converted;
}

}  // namespace pf::prnexport
