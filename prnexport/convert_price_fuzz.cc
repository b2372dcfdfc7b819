// Fuzz target: convertPrice, directly and through PriceConversions, on
// arbitrary bytes. Checks that the decimal text holds only digits and at
// most one point, that the silent reading agrees, and that a remembered
// conversion, read or written into a slot, equals a fresh one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "platform/host_file_service.h"
#include "prnexport/convert_price.h"
#include "prnexport/fuzz_machine.h"
#include "prnexport/price_conversions.h"

namespace {

using namespace pf;

void check(bool condition) {
  if (!condition) std::abort();
}

void checkText(const prnexport::ConvertedPrice& converted) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::DriveTable drives;
  static platform::HostFileService files(drives);
  static prnexport::fuzzing::FuzzMachine fuzz(files);
  static prnexport::PriceConversions conversions;
  const std::string_view price(reinterpret_cast<const char*>(data), size);
  const auto fresh = prnexport::convertPrice(fuzz.console, price);
  checkText(fresh);
  const auto silent = prnexport::readPrice(price);
  check(silent.text() == fresh.text() && silent.priceRejected == fresh.priceRejected);
  for (int round = 0; round < 2; ++round) {  // the second one is remembered
    const auto remembered = conversions.convert(fuzz.console, price);
    check(remembered.text() == fresh.text());
    check(remembered.priceRejected == fresh.priceRejected);
    const auto read = conversions.read(price);
    check(read.text() == fresh.text() && read.cursorShown == fresh.cursorShown);
    char slot[prnexport::PriceConversions::kTextWidth];
    std::fill(std::begin(slot), std::end(slot), '#');
    conversions.convertInto(fuzz.console, price, slot);
    const std::string_view written(slot, sizeof slot);
    if (fresh.priceRejected) {
      check(written == "########");
    } else {
      const std::string_view text = fresh.text().substr(0, sizeof slot);
      check(written.substr(0, text.size()) == text);
      check(written.find_first_not_of(' ', text.size()) == std::string_view::npos);
    }
  }
  return 0;
}
