#ifndef PF_PRICING_PRICE_CONVERSIONS_H_
#define PF_PRICING_PRICE_CONVERSIONS_H_

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "pricing/convert_price.h"

namespace pf::pricing {

// readPrice with a memory of the 7-character price texts it has already
// read. A history repeats the same prices over and over, and the export
// converts two of them a line, so most conversions are found here. Only
// texts of exactly kPricePositions characters are kept.
// Rejected prices are never kept, so their report is shown every time.
class PriceConversions {
 public:
  // The width of a .PRN slot; longer texts are not kept.
  static constexpr std::size_t kTextWidth = 8;

  // readPrice(price), remembered.
  ConvertedPrice read(std::string_view price);

  // convertPrice(console, price), remembered: a found conversion has the
  // same effect as converting again (the cursor made visible where the
  // scan would).
  ConvertedPrice convert(console::Console& console, std::string_view price) {
    const ConvertedPrice reading = read(price);
    showConversion(console, price, reading);
    return reading;
  }

  // read(price) with the text written over the kTextWidth characters at
  // `slot`, cut to fit and blanks after it; a rejected price leaves the
  // slot as it was. Returns what the reading found, for showConversion.
  // The export's way: a price found here costs one look and one copy.
  PriceFindings readInto(std::string_view price, char* slot);

  // Starts fetching from memory where the price would be kept, so that a
  // readInto() of it that follows finds it at hand: a caller with two
  // prices to convert fetches the second before converting the first, and
  // waits for memory once instead of twice.
  void prefetch(std::string_view price) const;

 private:
  // 8,192 sets of two slots of sixteen bytes (256 KB): room for the
  // prices of many symbols without two taking turns in one place, and
  // small enough for the processor's second-level cache.
  static constexpr int kSetBits = 13;
  static constexpr std::size_t kWays = 2;
  struct Slot {
    // The price's seven bytes, then a byte of the text's length, the
    // cursor flag and a mark that the slot is used (0 while empty).
    std::uint64_t key = 0;
    std::array<char, kTextWidth> text{};  // blanks after the text
  };

  // The slot that holds the price of these bytes; null when none does.
  const Slot* find(std::uint64_t priceBytes) const;
  // Keeps the reading of the price of these bytes when it may be kept,
  // in place of the one of its set kept longest ago.
  void keep(std::uint64_t priceBytes, const ConvertedPrice& reading);
  std::size_t setOf(std::uint64_t priceBytes) const;

  std::vector<Slot> slots_ = std::vector<Slot>(kWays << kSetBits);
};

}  // namespace pf::pricing

#endif  // PF_PRICING_PRICE_CONVERSIONS_H_
