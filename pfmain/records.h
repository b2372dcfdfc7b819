#ifndef PF_PFMAIN_RECORDS_H_
#define PF_PFMAIN_RECORDS_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "recordmanager/record_layout.h"
#include "recordmanager/record_service.h"
#include "recordmanager/record_writer.h"
#include "suite/suite_files.h"

namespace pf::pfmain {

using suite::kHistoryFile;
using suite::kPositionsFile;

inline constexpr std::size_t kSymbolWidth = 7;
inline constexpr std::size_t kDateWidth = 10;
// The kinds the export lists run from "B" up to, not including, "Z"; a
// position of kind "Z" ends the list.
inline constexpr char kFirstListedKind = 'B';
inline constexpr char kListEndKind = 'Z';

// How many records pfmain holds at once: the positions, and the latest
// records of one symbol's history.
inline constexpr std::size_t kMostPositions = 10000;
inline constexpr std::size_t kMostHistoryDays = 20000;

// One position of PORT.DAT, its texts without the blanks that pad them.
struct Position {
  std::string symbol;
  char kind = 'S';
  std::string longText;
  std::string shortText;

  bool operator==(const Position&) const = default;
};

// The values of a history record, with the record's field of each:
// the close, the open, quoteC (which no program reads), the high, the
// low and the volume.
enum PriceValue { kClose, kOpen, kQuoteC, kHigh, kLow, kVolume, kPriceValues };
inline constexpr std::array<std::string_view, kPriceValues> kPriceFields{
    "quoteA", "quoteB", "quoteC", "quoteD", "quoteE", "amount"};
inline constexpr std::array<std::size_t, kPriceValues> kPriceWidths{7, 7, 7, 7, 7, 11};

// One day of a symbol's history (a record of HISTORY.DAT), its texts
// without the blanks that pad them; the date as stored, mm-dd-yyyy.
struct PriceDay {
  std::string symbol;
  std::string date;
  std::array<std::string, kPriceValues> values;

  bool operator==(const PriceDay&) const = default;
};

// The records' bytes and back. REQUIRES: each text fits its field.
std::string positionRecord(const Position& position);
Position positionFrom(std::string_view record);
std::string historyRecord(const PriceDay& day);
PriceDay priceDayFrom(std::string_view record);
// The symbol as it stands in a record: padded with blanks to 7.
std::string paddedSymbol(std::string_view symbol);
// HISTORY.DAT's key 2 of a symbol's day: the symbol and the date, each
// padded with blanks to its field's width.
std::string dayKey(std::string_view symbol, std::string_view date);

// Reads the suite's record files through the record manager, as the
// other programs do: each read opens the file, reads and closes it, so
// that it sees what a writer committed last. Each returns "" or a
// sentence saying what could not be read; what was read before a failure
// stays in the list.
class RecordReader {
 public:
  // `service` is the program's pointer to the record manager.
  explicit RecordReader(recordmanager::RecordService* const& service) : service_(service) {}

  // Every position in PORT.DAT's order (kind, then symbol), or with
  // `listedOnly` those the export lists: from kind "B" to the first of
  // kind "Z". At most kMostPositions. A missing file is an empty list.
  std::string positions(std::vector<Position>& positions, bool listedOnly);
  // The history of `symbol` by date, at most its last kMostHistoryDays
  // days; `cut` tells whether earlier days were left out.
  std::string history(std::string_view symbol, std::vector<PriceDay>& days, bool& cut);
  // For each of `symbols`, from its history: the day `date` when it is
  // stored (its `stored` entry then holds the records of that day, the
  // first of which is shown), else the symbol's latest day (the last
  // along HISTORY.DAT's key 2), or a day without values when it has none.
  // One day for each symbol, in the order given.
  std::string latestDays(const std::vector<std::string>& symbols, std::string_view date,
                         std::vector<PriceDay>& days,
                         std::vector<std::vector<std::string>>& stored);

 private:
  recordmanager::RecordService* const& service_;
};

// The records stored under one key when the user was shown them.
struct ShownRecords {
  std::string key;                   // whole leading segments of the change's key
  std::vector<std::string> records;  // none for a day or a position not stored
};

// What one save changes in one record file: the records whose key
// `keyNumber` begins with one of `removeKeys` go, then `records` are put
// in place of those with the same key. Committed together or not at all,
// and only while each key of `shown` holds what the user was shown of it:
// a save lists there every key it removes or puts.
struct RecordChange {
  int keyNumber = 0;
  std::vector<std::string> removeKeys;
  std::vector<std::string> records;
  std::vector<ShownRecords> shown;
};

enum class SaveResult {
  kSaved,
  kChangedElsewhere,  // a key of `shown` holds other records now: nothing changed
  kFailed,
};

// What the message line says of a save refused for kChangedElsewhere.
inline constexpr std::string_view kChangedElsewhere =
    "Changed elsewhere since shown: nothing saved; the records are read again";

// Applies `change` to the record file `path` (created when missing)
// through the record files' writer, which holds the file from its
// comparing of `change.shown` to its commit, so that a change another
// program commits meanwhile is never lost. Anything but kSaved comes
// with `error` a sentence: kChangedElsewhere with kChangedElsewhere;
// kFailed when nothing was changed, or when the change is in place but
// could not be made durable (the sentence says so).
SaveResult writeChange(const std::string& path, const recordmanager::RecordLayout& layout,
                       const RecordChange& change, recordmanager::WriteCounts& counts,
                       std::string& error);

}  // namespace pf::pfmain

#endif  // PF_PFMAIN_RECORDS_H_
