// Fuzz target: convertPrice, directly and through PriceConversions, on
// arbitrary bytes. Checks that the decimal text holds only digits and at
// most one point, and that a remembered conversion equals a fresh one.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
  for (int round = 0; round < 2; ++round) {  // the second one is remembered
    const auto remembered = conversions.convert(fuzz.console, price);
    check(remembered.text() == fresh.text());
    check(remembered.priceRejected == fresh.priceRejected);
  }
  return 0;
}
