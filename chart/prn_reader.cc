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

// 1-based first column and width of each part of the line.
struct Span {
  std::size_t column;
  std::size_t width;
  std::string_view of(std::string_view line) const { return line.substr(column - 1, width); }
};
constexpr Span kDate{1, 6};
constexpr Span kFirst{11, 8};
constexpr Span kSecond{23, 8};
constexpr Span kStored{35, 7};
constexpr Span kAmount{48, 8};
constexpr Span kBlanks[] = {{7, 4}, {19, 4}, {31, 4}, {42, 6}, {56, 5}};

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
  if (text.empty() || text == "Overflow") {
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
  if (line.size() != kPrnLineWidth) return false;
  for (const Span& blanks : kBlanks) {
    if (blanks.of(line).find_first_not_of(' ') != std::string_view::npos) return false;
  }
  const auto date = readYymmdd(kDate.of(line));
  if (!date) return false;
  point.day = dayNumber(*date);
  if (!readPriceSlot(kFirst.of(line), point.first) ||
      !readPriceSlot(kSecond.of(line), point.second) ||
      !readAmountSlot(kAmount.of(line), point.amount)) {
    return false;
  }
  if (!prices.read(kStored.of(line), point.stored)) point.stored = kMissing;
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
  if (overlong_) {
    ++lineNumber_;
    skip();
  } else {
    readLine(line_);
  }
  line_.clear();
  overlong_ = false;
}

void PrnSeriesBuilder::add(std::string_view bytes) {
  // Room for a line and its CR; anything longer is not a .PRN line.
  constexpr std::size_t kHeld = kPrnLineWidth + 1;
  while (!bytes.empty()) {
    const auto end = bytes.find('\n');
    const std::string_view part = bytes.substr(0, end);
    if (end != std::string_view::npos && line_.empty() && !overlong_) {
      readLine(part);  // a whole line in the block: read where it is
    } else if (!overlong_ && line_.size() + part.size() <= kHeld) {
      line_.append(part);
    } else {
      overlong_ = true;
      line_.clear();
    }
    if (end == std::string_view::npos) return;
    if (!line_.empty() || overlong_) endLine();
    bytes.remove_prefix(end + 1);
  }
}

PrnSeries PrnSeriesBuilder::finish() {
  if (overlong_ || !line_.empty()) endLine();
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
