#include "chart/stored_price.h"

#include <charconv>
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
  bool digit = false, point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (!digit) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace pf::chart
