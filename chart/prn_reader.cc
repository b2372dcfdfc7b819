#include "chart/prn_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "chart/prn_date.h"

namespace pf::chart {
namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
constexpr std::size_t kReadBlock = 1 << 20;

using pricing::kPrnAmount;
using pricing::kPrnDate;
using pricing::kPrnFirstPrice;
using pricing::kPrnOverflow;
using pricing::kPrnSecondPrice;
using pricing::kPrnStoredPrice;

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A converted price: blank, or a decimal written from the slot's first
// column.
bool readPriceSlot(std::string_view slot, double& value) {
  const std::string_view text = trimmed(slot);
  if (text.empty()) {
    value = kMissing;
    return true;
  }
  return slot.front() != ' ' && readDecimal(text, value);
}

// The amount's number text: a blank or a minus sign, then a decimal,
// possibly with an exponent ("1.235E7"); "Overflow" and a blank slot
// leave no amount.
bool readAmountSlot(std::string_view slot, double& value) {
  std::string_view text = trimmed(slot);
  if (text.empty() || text == kPrnOverflow) {
    value = kMissing;
    return true;
  }
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  const auto e = text.find_first_of("Ee");
  double mantissa = 0;
  if (!readDecimal(text.substr(0, e), mantissa)) return false;
  int exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = text.substr(e + 1);
    const bool down = !digits.empty() && digits.front() == '-';
    if (down) digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 2) return false;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      exponent = exponent * 10 + (c - '0');
    }
    if (down) exponent = -exponent;
  }
  value = (negative ? -mantissa : mantissa) * std::pow(10.0, exponent);
  return true;
}

}  // namespace

bool hasValue(double value) { return !std::isnan(value); }

bool readPrnLine(std::string_view line, StoredPriceReader& prices, PrnPoint& point) {
  // Whatever stands in the columns between the slots and after them is
  // left alone: a later export may put more there.
  if (line.size() < kPrnLineWidth) return false;
  const auto date = readYymmdd(kPrnDate.of(line));
  if (!date) return false;
  point.day = dayNumber(*date);
  if (!readPriceSlot(kPrnFirstPrice.of(line), point.first) ||
      !readPriceSlot(kPrnSecondPrice.of(line), point.second) ||
      !readAmountSlot(kPrnAmount.of(line), point.amount)) {
    return false;
  }
  if (!prices.read(kPrnStoredPrice.of(line), point.stored)) point.stored = kMissing;
  return true;
}

void PrnSeriesBuilder::skip() {
  if (series_.skippedLines++ == 0) series_.firstSkipped = lineNumber_;
}

void PrnSeriesBuilder::readLine(std::string_view line) {
  ++lineNumber_;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  PrnPoint point;
  if (readPrnLine(line, prices_, point)) {
    series_.points.push_back(point);
  } else {
    skip();
  }
}

void PrnSeriesBuilder::endLine() {
  // A line longer than the columns read is read by its first ones; its
  // CR, if any, is among the rest.
  readLine(longer_ ? std::string_view(line_).substr(0, kPrnLineWidth) : std::string_view(line_));
  line_.clear();
  longer_ = false;
}

void PrnSeriesBuilder::add(std::string_view bytes) {
  // Room for the columns that are read and a CR after them; the rest of
  // a longer line is not held.
  constexpr std::size_t kHeld = kPrnLineWidth + 1;
  while (!bytes.empty()) {
    const auto end = bytes.find('\n');
    const std::string_view part = bytes.substr(0, end);
    if (end != std::string_view::npos && line_.empty() && !longer_) {
      readLine(part);  // a whole line in the block: read where it is
    } else {
      const std::size_t room = kHeld - line_.size();
      line_.append(part.substr(0, room));
      longer_ = longer_ || part.size() > room;
    }
    if (end == std::string_view::npos) return;
    if (!line_.empty()) endLine();
    bytes.remove_prefix(end + 1);
  }
}

PrnSeries PrnSeriesBuilder::finish() {
  if (!line_.empty()) endLine();
  // An export writes in date order, so sorting is mostly a check.
  const auto byDate = [](const PrnPoint& a, const PrnPoint& b) { return a.day < b.day; };
  if (std::is_sorted(series_.points.begin(), series_.points.end(), byDate))
    return std::move(series_);
  std::stable_sort(series_.points.begin(), series_.points.end(), byDate);
  return std::move(series_);
}

platform::ErrorNumber readPrnFile(platform::FileService& files, std::string_view dosPath,
                                  StoredPriceReader& prices, PrnSeries& series) {
  platform::FileHandle handle = 0;
  if (auto e = files.openForReading(dosPath, handle)) return e;
  PrnSeriesBuilder builder(prices);
  std::string block;
  std::uint64_t total = 0;
  platform::ErrorNumber error = platform::kNoError;
  for (;;) {
    if ((error = files.read(handle, kReadBlock, block)) || block.empty()) break;
    total += block.size();
    if (total > kLargestPrnFile) break;
    builder.add(block);
  }
  files.close(handle);
  if (error) return error;
  if (total > kLargestPrnFile) {
    series = PrnSeries();
    series.tooLarge = true;
    return platform::kNoError;
  }
  series = builder.finish();
  return platform::kNoError;
}

}  // namespace pf::chart
