/*
 * Remembers readPrice's results for prices of exactly seven characters, in sets of kWays slots.
 * The seven bytes form a key, and the key's hash picks a set. A new reading goes into the set's
 * first way. Only unrejected readings whose text fits kTextWidth are kept, so rejected prices are
 * read afresh every time. On a miss, read and readInto call readPrice and keep the result.
 */
#include "pricing/price_conversions.h"

#include <algorithm>
#include <cstring>

namespace pf::pricing {

namespace {

constexpr std::uint64_t kPriceBytes = (std::uint64_t{1} << 56) - 1;
constexpr std::uint64_t kUsed = std::uint64_t{1} << 63;
constexpr std::uint64_t kCursorShown = std::uint64_t{1} << 62;
constexpr int kLengthShift = 56;  // four bits

// The seven bytes of `price` as the low bytes of a word, loaded as two
// overlapping words of four: one load of eight could read past the text,
// and assembling the bytes in memory would stall the load that follows.
std::uint64_t priceBytesOf(const char* price) {
  std::uint32_t low = 0;
  std::uint32_t high = 0;
  std::memcpy(&low, price, 4);
  std::memcpy(&high, price + 3, 4);
  // Byte 3 is loaded by both words into the same bits, so the OR keeps it unchanged.
  return (std::uint64_t{low} | std::uint64_t{high} << 24) & kPriceBytes;
}

}  // namespace

std::size_t PriceConversions::setOf(std::uint64_t priceBytes) const {
  return ((priceBytes * 0x9E3779B97F4A7C15ull) >> (64 - kSetBits)) * kWays;
}

const PriceConversions::Slot* PriceConversions::find(std::uint64_t priceBytes) const {
  const std::size_t set = setOf(priceBytes);
  for (std::size_t way = 0; way < kWays; ++way) {
    const Slot& slot = slots_[set + way];
    // Only the used bit and the price bytes are compared; the cursor bit and the length are masked
    // out.
    if ((slot.key & (kUsed | kPriceBytes)) == (kUsed | priceBytes)) return &slot;
  }
  return nullptr;
}

void PriceConversions::keep(std::uint64_t priceBytes, const ConvertedPrice& reading) {
  if (reading.priceRejected || reading.length > kTextWidth) return;
  Slot* const set = &slots_[setOf(priceBytes)];
  // Shifting the ways one place drops the last and frees the first for the newest reading.
  std::copy_backward(set, set + kWays - 1, set + kWays);
  set->key = kUsed | (reading.cursorShown ? kCursorShown : 0) |
             std::uint64_t{reading.length} << kLengthShift | priceBytes;
  set->text.fill(' ');
  std::copy_n(reading.characters.begin(), reading.length, set->text.begin());
}

ConvertedPrice PriceConversions::read(std::string_view price) {
  if (price.size() != kPricePositions) return readPrice(price);
  const std::uint64_t bytes = priceBytesOf(price.data());
  if (const Slot* slot = find(bytes)) {
    ConvertedPrice found;
    // Since only unrejected readings are kept, every rejection finding left at false is correct
    // for a hit.
    found.length = slot->key >> kLengthShift & 0x0f;
    std::copy_n(slot->text.begin(), found.length, found.characters.begin());
    found.cursorShown = (slot->key & kCursorShown) != 0;
    return found;
  }
  const ConvertedPrice reading = readPrice(price);
  keep(bytes, reading);
  return reading;
}

void PriceConversions::prefetch(std::string_view price) const {
  if (price.size() == kPricePositions)
    __builtin_prefetch(&slots_[setOf(priceBytesOf(price.data()))]);
}

PriceFindings PriceConversions::readInto(std::string_view price, char* slot) {
  const bool keepable = price.size() == kPricePositions;
  const std::uint64_t bytes = keepable ? priceBytesOf(price.data()) : 0;
  if (const Slot* found = keepable ? find(bytes) : nullptr) {
    std::memcpy(slot, found->text.data(), kTextWidth);
    PriceFindings findings;
    findings.cursorShown = (found->key & kCursorShown) != 0;
    return findings;
  }
  const ConvertedPrice reading = readPrice(price);
  if (keepable) keep(bytes, reading);
  // A rejected reading leaves the caller's slot as it was.
  if (!reading.priceRejected) {
    std::memset(slot, ' ', kTextWidth);
    std::memcpy(slot, reading.characters.data(), std::min(reading.length, kTextWidth));
  }
  return reading;
}

}  // namespace pf::pricing
