#include "tools/pfdata/price_field.h"

#include <cstring>

#include "pricing/price_entry.h"

namespace pf::pfdata {

bool priceFieldText(std::string_view value, std::string& text, bool& rounded, std::string& why) {
  if (value.find_first_not_of(" \t") == std::string_view::npos) {
    why = "is blank, and a price is needed here";
    return false;
  }
  const pricing::PriceEntry entry = pricing::checkPriceEntry(value);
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
  if (value.empty() || value.size() > kLongestKept)
    return priceFieldText(value, text, rounded, why);
  std::uint64_t words[2] = {0, 0};
  std::memcpy(words, value.data(), value.size());
  const std::uint64_t mixed =
      words[0] * 0x9E3779B97F4A7C15u ^ words[1] * 0xC2B2AE3D27D4EB4Fu ^ value.size();
  Slot& slot = slots_[(mixed >> 40) % kSlots];
  if (slot.length == value.size() && slot.value[0] == words[0] && slot.value[1] == words[1]) {
    text = slot.text;
    rounded = slot.rounded;
    return true;
  }
  if (!priceFieldText(value, text, rounded, why)) return false;
  slot.length = static_cast<std::uint8_t>(value.size());
  slot.value[0] = words[0];
  slot.value[1] = words[1];
  slot.text = text;
  slot.rounded = rounded;
  return true;
}

}  // namespace pf::pfdata
