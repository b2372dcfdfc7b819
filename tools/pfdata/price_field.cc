#include "tools/pfdata/price_field.h"

#include <algorithm>
#include <functional>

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
  Slot& slot = slots_[std::hash<std::string_view>{}(value) % kSlots];
  if (slot.length == value.size() && std::string_view(slot.value.data(), slot.length) == value) {
    text = slot.text;
    rounded = slot.rounded;
    return true;
  }
  if (!priceFieldText(value, text, rounded, why)) return false;
  slot.length = static_cast<std::uint8_t>(value.size());
  std::copy(value.begin(), value.end(), slot.value.begin());
  slot.text = text;
  slot.rounded = rounded;
  return true;
}

}  // namespace pf::pfdata
