// Fuzz target: convertPrice, directly and through PriceConversions, and
// checkPriceEntry, on arbitrary bytes. Checks that the decimal text holds
// only digits and at most one point, that the silent reading agrees, that
// a remembered conversion, read or written into a slot, equals a fresh
// one, and that a price entry accepted is stored in 7 characters that the
// reading takes as the price typed.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/host_file_service.h"
#include "pricing/convert_price.h"
#include "pricing/price_conversions.h"
#include "pricing/price_entry.h"
#include "tests/fuzz_machine.h"

namespace {

using namespace pf;

void check(bool condition) {
  if (!condition) std::abort();
}

void checkText(const pricing::ConvertedPrice& converted) {
  int points = 0;
  for (char c : converted.text()) {
    if (c == '.') {
      ++points;
    } else {
      check(c >= '0' && c <= '9');
    }
  }
  check(points <= 1);
  if (!converted.priceRejected) check(!converted.text().empty());
}

// The digits of a decimal text without its point, and how many follow it.
std::string digitsOf(std::string_view decimal, std::size_t& decimals) {
  const auto point = decimal.find('.');
  decimals = point == std::string_view::npos ? 0 : decimal.size() - point - 1;
  std::string digits;
  for (char c : decimal) {
    if (c != '.') digits += c;
  }
  return digits;
}

// An accepted entry is read back as what was typed: the same digits, or
// for a rounded decimal, a value within half a unit of its last place.
void checkEntry(std::string_view typed) {
  const pricing::PriceEntry entry = pricing::checkPriceEntry(typed);
  if (!entry.accepted()) {
    check(entry.stored.empty());
    return;
  }
  check(entry.stored.size() <= pricing::kPricePositions);
  std::string field = entry.stored;
  field.resize(pricing::kPricePositions, ' ');
  const auto reading = pricing::readPrice(field);
  check(!reading.priceRejected);
  if (typed.find('/') != std::string_view::npos) return;  // fractions: the unit tests
  const auto first = typed.find_first_not_of(" \t");
  const std::string_view text = typed.substr(first, typed.find_last_not_of(" \t") + 1 - first);
  std::size_t typedDecimals = 0, storedDecimals = 0;
  std::string digits = digitsOf(text, typedDecimals);
  const std::string stored = digitsOf(reading.text(), storedDecimals);
  check(storedDecimals <= typedDecimals);
  if (!entry.rounded) {
    // Only zeros were cut, and nothing was carried.
    digits.resize(digits.size() - (typedDecimals - storedDecimals));
    check(digits == stored);
    return;
  }
  const long double exact = std::strtold(std::string(text).c_str(), nullptr);
  const long double kept = std::strtold(std::string(reading.text()).c_str(), nullptr);
  check(std::fabs(exact - kept) <= 0.5000001L * std::pow(10.0L, -static_cast<int>(storedDecimals)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::DriveTable drives;
  static platform::HostFileService files(drives);
  static testing::FuzzMachine fuzz(files);
  static pricing::PriceConversions conversions;
  const std::string_view price(reinterpret_cast<const char*>(data), size);
  const auto fresh = pricing::convertPrice(fuzz.console, price);
  checkText(fresh);
  const auto silent = pricing::readPrice(price);
  check(silent.text() == fresh.text() && silent.priceRejected == fresh.priceRejected);
  for (int round = 0; round < 2; ++round) {  // the second one is remembered
    const auto remembered = conversions.convert(fuzz.console, price);
    check(remembered.text() == fresh.text());
    check(remembered.priceRejected == fresh.priceRejected);
    const auto read = conversions.read(price);
    check(read.text() == fresh.text() && read.cursorShown == fresh.cursorShown);
    char slot[pricing::PriceConversions::kTextWidth];
    std::fill(std::begin(slot), std::end(slot), '#');
    const pricing::PriceFindings findings = conversions.readInto(price, slot);
    check(findings.priceRejected == fresh.priceRejected &&
          findings.cursorShown == fresh.cursorShown);
    const std::string_view written(slot, sizeof slot);
    if (fresh.priceRejected) {
      check(written == "########");
    } else {
      const std::string_view text = fresh.text().substr(0, sizeof slot);
      check(written.substr(0, text.size()) == text);
      check(written.find_first_not_of(' ', text.size()) == std::string_view::npos);
    }
  }
  checkEntry(price);
  return 0;
}
