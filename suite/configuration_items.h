#ifndef PF_SUITE_CONFIGURATION_ITEMS_H_
#define PF_SUITE_CONFIGURATION_ITEMS_H_

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/error_numbers.h"

namespace pf::suite {

// The number of items of CONFIG.DAT the programs read.
inline constexpr int kConfigurationItems = 5;
// Far more than any item needs: the export directory is a path, and a
// host path is at most 4096 bytes.
inline constexpr std::size_t kMostItemCharacters = 4096;

// Reads the items of a CONFIG.DAT text one after another, from a source of
// bytes that may fail. Items are separated by commas or line ends (CR, LF
// or CR LF); blanks around an item are dropped, and an item in double
// quotes is taken as quoted. The byte 1Ah ends the text as the end of the
// file does.
class ConfigurationItemReader {
 public:
  // Reads up to `maximum` more bytes into `bytes`, empty at the end.
  using Source = std::function<platform::ErrorNumber(std::size_t maximum, std::string& bytes)>;

  explicit ConfigurationItemReader(Source source) : source_(std::move(source)) {}

  // Reads the next item into `item`. At the end of the text fails with
  // kInputPastEnd; a failure of the source is returned as it is, and
  // calling again goes on where the reading stopped. An item that runs on
  // for more than kMostItemCharacters (blanks included) ends there with
  // tooLong() set.
  platform::ErrorNumber readItem(std::string& item);
  bool tooLong() const { return tooLong_; }
  // The line (from 1) being read.
  int line() const { return line_; }

 private:
  // Where the reading of an item stands; kept across a failed read so
  // that reading again goes on from there.
  enum class Phase { kStart, kPlain, kQuoted, kAfterQuote, kAfterReturn };

  bool take(char c);
  void countLine(char c);
  platform::ErrorNumber fill();
  platform::ErrorNumber finish(std::string& item);

  Source source_;
  std::string buffer_;
  std::size_t next_ = 0;
  bool atEnd_ = false;
  Phase phase_ = Phase::kStart;
  std::string pending_;
  bool quoted_ = false;
  std::size_t taken_ = 0;  // characters of this item so far, blanks included
  bool tooLong_ = false;
  int line_ = 1;
  bool afterReturn_ = false;
  bool pushedBack_ = false;  // the next character was read once already
};

// Reads the kConfigurationItems items of the CONFIG.DAT text `text` into
// `items`. False with `problem` set ("only 3 items", "line 2 item 4: too
// long") when they cannot all be read.
bool readConfigurationItems(std::string_view text,
                            std::array<std::string, kConfigurationItems>& items,
                            std::string& problem);

}  // namespace pf::suite

#endif  // PF_SUITE_CONFIGURATION_ITEMS_H_
