#include "chart/stored_price.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

#include "console/console.h"
#include "platform/display_adapter.h"
#include "platform/drive_table.h"
#include "platform/host_file_service.h"
#include "platform/machine.h"
#include "prnexport/price_conversions.h"

namespace pf::chart {
namespace {

// A back end that shows nothing and sounds nothing. The conversion never
// reads a key or ends the program.
class SilentBackend : public platform::Backend {
 public:
  bool colourCapable() const override { return true; }
  void present(const platform::DisplayAdapter&) override {}
  std::string readKey(bool) override { return ""; }
  void tone(int, int) override {}
  [[noreturn]] void startProgram(const std::string&, std::span<const std::string>) override {
    std::abort();
  }
  [[noreturn]] void endProgram(int, std::span<const std::string>) override { std::abort(); }
};

// A decimal of too many digits for the quick way: checked by readDecimal.
bool readLongDecimal(std::string_view text, double& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

struct StoredPriceReader::Scratch {
  platform::DisplayAdapter display{false};
  SilentBackend backend;
  platform::DriveTable drives;
  platform::HostFileService files{drives};
  platform::Machine machine{display, backend, files, drives};
  console::Console console{machine};
  prnexport::PriceConversions conversions;
};

StoredPriceReader::StoredPriceReader() : scratch_(std::make_unique<Scratch>()) {}
StoredPriceReader::~StoredPriceReader() = default;

bool StoredPriceReader::read(std::string_view price, double& value) {
  const prnexport::ConvertedPrice converted =
      scratch_->conversions.convert(scratch_->console, price);
  return !converted.priceRejected && readDecimal(converted.text(), value);
}

bool readDecimal(std::string_view text, double& value) {
  // At most 15 digits keep the mantissa exact, so that one division gives
  // the correctly rounded value, as a full conversion would.
  constexpr int kMostDigits = 15;
  std::int64_t mantissa = 0;
  int digits = 0;
  int decimals = 0;
  bool point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (++digits > kMostDigits) return readLongDecimal(text, value);
      mantissa = mantissa * 10 + (c - '0');
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  value = static_cast<double>(mantissa) / kPowers[decimals];
  return true;
}

}  // namespace pf::chart
