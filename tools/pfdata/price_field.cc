/*
 * Checks a user's price text for a 7-character price field, and keeps accepted short values in a
 * fixed table of slots so that repeated prices skip the full check.
 */
#include "tools/pfdata/price_field.h"

#include <cstring>

#include "pricing/price_entry.h"

namespace pf::pfdata {

bool priceFieldText(std::string_view value, std::string& text, bool& rounded, std::string& why) {
  // Only spaces and tabs count as blank; an empty value is blank too, since it has no other
  // character.
  if (value.find_first_not_of(" \t") == std::string_view::npos) {
    why = "is blank, and a price is needed here";
    return false;
  }
  const pricing::PriceEntry entry = pricing::checkPriceEntry(value);
  // text and rounded are written even for a refused value, so callers should read them only after
  // a true result.
  text = entry.stored;
  rounded = entry.rounded;
  if (entry.accepted()) return true;
  if (entry.refusal == pricing::kNotAPrice) {
    why = "is not a price; write it as 12, 12.375 or 12 3/8";
  } else if (entry.refusal == pricing::kTooLong) {
    why = "is too long for a price field of 7 characters";
  } else {
    why = "has a " + std::string(entry.refusal);
  }
  return false;
}

bool PriceFields::text(std::string_view value, std::string& text, bool& rounded, std::string& why) {
  // Empty values and values over 15 bytes bypass the table, so a slot's length of 0 never matches
  // a lookup.
  if (value.empty() || value.size() > kLongestKept)
    return priceFieldText(value, text, rounded, why);
  // The value's bytes as two words, read whole: the first eight and last
  // eight (overlapping) of a long value, the first and last four of a
  // shorter one. Two values of one length are equal when their words are.
  std::uint64_t words[2] = {0, 0};
  const char* bytes = value.data();
  if (value.size() >= 8) {
    std::memcpy(&words[0], bytes, 8);
    std::memcpy(&words[1], bytes + value.size() - 8, 8);
  } else if (value.size() >= 4) {
    std::uint32_t first, last;
    std::memcpy(&first, bytes, 4);
    std::memcpy(&last, bytes + value.size() - 4, 4);
    words[0] = first | std::uint64_t{last} << 32;
  } else {
    for (std::size_t i = 0; i < value.size(); ++i)
      words[0] |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  }
  const std::uint64_t mixed =
      words[0] * 0x9E3779B97F4A7C15u ^ words[1] * 0xC2B2AE3D27D4EB4Fu ^ value.size();
  // The top 12 bits of the mix pick one of the 4096 slots; a later accepted value that lands in
  // the same slot overwrites it.
  Slot& slot = slots_[(mixed >> 52) % kSlots];
  if (slot.length == value.size() && slot.value[0] == words[0] && slot.value[1] == words[1]) {
    text = slot.text;
    rounded = slot.rounded;
    return true;
  }
  // Refused values are never stored, so each one is checked again every time it appears.
  if (!priceFieldText(value, text, rounded, why)) return false;
  slot.length = static_cast<std::uint8_t>(value.size());
  slot.value[0] = words[0];
  slot.value[1] = words[1];
  slot.text = text;
  slot.rounded = rounded;
  return true;
}

}  // namespace pf::pfdata
