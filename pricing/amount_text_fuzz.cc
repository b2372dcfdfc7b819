// Fuzz target: readAmount on arbitrary bytes of any length, and the text
// amountText gives for the value. Checks that the text fits the slot, has
// the value's sign and reads back to the value's magnitude, and that the
// direct reading of a field agrees with the general one.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pricing/amount_text.h"

namespace {

using namespace pf::pricing;

void check(bool condition) {
  if (!condition) std::abort();
}

void checkText(float value) {
  const DecimalText out = amountText(value);
  const std::string_view text = out.text();
  check(!text.empty() && text.size() <= kAmountSlotWidth);
  if (!std::isfinite(value)) {
    check(text == "Overflow");
    return;
  }
  check(text[0] == (value < 0 ? '-' : ' '));
  const float reread = readAmount(text);
  if (value == 0) {
    check(reread == 0);
  } else {
    // At least one significant digit survives, so the magnitude is kept.
    check(std::fabs(reread - value) <= 0.5f * std::fabs(value));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view field(reinterpret_cast<const char*>(data), size);
  const float value = readAmount(field);
  checkText(value);
  check(amountFieldText(field).text() == amountText(value).text());
  // The bytes taken as a value in their own right reach every float.
  if (size >= sizeof(float)) {
    float bits;
    __builtin_memcpy(&bits, data, sizeof bits);
    if (!std::isnan(bits)) checkText(bits);
  }
  return 0;
}
