#include "suite/configuration_items.h"

#include <algorithm>

namespace pf::suite {
namespace {

constexpr std::size_t kChunk = 512;
// DOS programs took this byte as the end of a text file; files copied
// from DOS often still end with it.
constexpr char kEndOfText = 0x1A;

}  // namespace

platform::ErrorNumber ConfigurationItemReader::readItem(std::string& item) {
  for (;;) {
    if (auto e = fill()) return e;
    if (atEnd_) {
      if (phase_ == Phase::kStart) return platform::kInputPastEnd;
      return finish(item);
    }
    const char c = buffer_[next_++];
    if (c == kEndOfText) {
      atEnd_ = true;
      continue;
    }
    if (++taken_ > kMostItemCharacters) {
      tooLong_ = true;
      return finish(item);
    }
    if (!pushedBack_) countLine(c);
    pushedBack_ = false;
    if (take(c)) return finish(item);
  }
}

// Takes one character; true when it ends the item.
bool ConfigurationItemReader::take(char c) {
  switch (phase_) {
    case Phase::kStart:
      if (c == ' ') return false;
      if (c == '"') {
        phase_ = Phase::kQuoted;
        quoted_ = true;
        return false;
      }
      phase_ = Phase::kPlain;
      return take(c);
    case Phase::kPlain:
    case Phase::kAfterQuote:
      if (c == ',' || c == '\n') return true;
      if (c == '\r') {
        phase_ = Phase::kAfterReturn;
        return false;
      }
      if (phase_ == Phase::kPlain) pending_ += c;  // after a quote: dropped
      return false;
    case Phase::kQuoted:
      if (c == '"') {
        phase_ = Phase::kAfterQuote;
      } else {
        pending_ += c;
      }
      return false;
    case Phase::kAfterReturn:
      if (c != '\n') {
        --next_;  // a lone CR ends the item too; c begins the next one
        pushedBack_ = true;
      }
      return true;
  }
  return true;
}

// Counts line ends: LF, CR LF or a lone CR.
void ConfigurationItemReader::countLine(char c) {
  if (c == '\r' || (c == '\n' && !afterReturn_)) ++line_;
  afterReturn_ = c == '\r';
}

platform::ErrorNumber ConfigurationItemReader::fill() {
  if (next_ < buffer_.size() || atEnd_) return platform::kNoError;
  buffer_.clear();
  next_ = 0;
  if (auto e = source_(kChunk, buffer_)) return e;
  atEnd_ = buffer_.empty();
  return platform::kNoError;
}

// Hands over the gathered item, without trailing blanks unless quoted.
platform::ErrorNumber ConfigurationItemReader::finish(std::string& item) {
  if (!quoted_) pending_.erase(pending_.find_last_not_of(' ') + 1);
  item.swap(pending_);
  pending_.clear();
  quoted_ = false;
  taken_ = 0;
  phase_ = Phase::kStart;
  return platform::kNoError;
}

bool readConfigurationItems(std::string_view text,
                            std::array<std::string, kConfigurationItems>& items,
                            std::string& problem) {
  ConfigurationItemReader reader([&](std::size_t maximum, std::string& bytes) {
    const std::size_t n = std::min(maximum, text.size());
    bytes.assign(text.substr(0, n));
    text.remove_prefix(n);
    return platform::kNoError;
  });
  for (int number = 1; number <= kConfigurationItems; ++number) {
    if (reader.readItem(items[number - 1]) != platform::kNoError) {
      problem = "only " + std::to_string(number - 1) + " of " +
                std::to_string(kConfigurationItems) + " items";
      return false;
    }
    if (reader.tooLong()) {
      problem = "line " + std::to_string(reader.line()) + " item " + std::to_string(number) +
                ": too long";
      return false;
    }
  }
  return true;
}

}  // namespace pf::suite
