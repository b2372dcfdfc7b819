/*
 * Reads one symbol's records from the history record file and turns them into the series that
 * symbol's .PRN file would give, or lists the symbols the file holds. Each public function builds
 * a HistoryFile, which owns its own record manager and closes the file when it goes out of scope.
 * entryOf pads a symbol to the key's width, findFirst positions on its first record with a
 * greater-or-equal search, and the callers then step on with Get Next or, for the symbol list,
 * jump past each symbol with after. Failures come back as message text naming the file.
 */
#include "chart/history_series.h"

#include <algorithm>
#include <array>

#include "platform/quoted_value.h"
#include "recordmanager/record_calls.h"
#include "recordmanager/record_layout.h"
#include "suite/suite_files.h"

namespace pf::chart {
namespace {

using recordmanager::FieldPlace;
using recordmanager::kHistoryFields;
using recordmanager::placeOf;
using recordmanager::Status;

constexpr int kSymbolKey = recordmanager::kHistoryDayKey;
// Sorts no later than any date text of digits and dashes, so the padded symbol followed by this
// lands a greater-or-equal search on the symbol's first record, whatever its dates.
constexpr std::string_view kLowestDate = "00-00-0000";
constexpr FieldPlace kSymbol = placeOf(kHistoryFields, "symbol");

// A record of HISTORY.DAT as the record manager hands it over.
struct HistoryRecord {
  static constexpr std::size_t kLength = recordmanager::recordLengthOf(kHistoryFields);
  std::array<char, kLength> bytes;

  HistoryRecord() { bytes.fill(' '); }
  std::string_view field(FieldPlace place) const {
    return {bytes.data() + place.offset, place.width};
  }
  std::string_view symbol() const { return field(kSymbol); }
  pricing::PrnFields prnFields() const {
    return {field(placeOf(kHistoryFields, "date")), field(placeOf(kHistoryFields, "quoteA")),
            field(placeOf(kHistoryFields, "quoteD")), field(placeOf(kHistoryFields, "quoteE")),
            field(placeOf(kHistoryFields, "amount"))};
  }
};

// The history file open through a record manager of its own.
class HistoryFile {
 public:
  // Holds a reference to source, which must outlive the file. Members start in declaration order:
  // manager_, then service_ pointing at it, then history_ taking that pointer; moving history_
  // above manager_ or service_ would hand it an unset pointer.
  explicit HistoryFile(const HistorySource& source)
      : source_(source), manager_(source.opener), history_(service_) {}
  ~HistoryFile() {
    if (opened_) history_.close();
  }

  // "" or why the file cannot be opened.
  std::string open() {
    const Status status = history_.open(source_.path);
    opened_ = status == recordmanager::kOk;
    return opened_ ? "" : source_.name + ": " + openFailure(status);
  }
  recordmanager::RecordHandle<HistoryRecord>& records() { return history_; }

  std::string readFailure(std::string_view what, Status status) const {
    return source_.name + ": " + std::string(what) + " cannot be read (status " +
           std::to_string(status) + ")";
  }

 private:
  static std::string openFailure(Status status) {
    switch (status) {
      case recordmanager::kFileNotFound:
        return "not found";
      case recordmanager::kNotRecordFile:
        return "not a record file";
      case recordmanager::kPermissionError:
        return "permission denied";
      case recordmanager::kFileInUse:
        return "in use by another program";
      default:
        return "cannot be opened (status " + std::to_string(status) + ")";
    }
  }

  const HistorySource& source_;
  recordmanager::ResidentRecordManager manager_;
  recordmanager::RecordService* service_ = &manager_;
  recordmanager::RecordHandle<HistoryRecord> history_;
  bool opened_ = false;
};

// The symbol as the record holds it, blanks after it; "" with `problem`
// set when no record can hold it.
std::string entryOf(std::string_view symbol, std::string& problem) {
  const bool printable = std::all_of(symbol.begin(), symbol.end(),
                                     [](unsigned char c) { return c >= 0x20 && c != 0x7F; });
  // find_first_not_of(' ') is npos for an empty or all-blank symbol and above 0 for one with
  // leading blanks, so both fail here, as do over-long ones and control characters or DEL.
  if (symbol.find_first_not_of(' ') != 0 || symbol.size() > kSymbol.width || !printable) {
    problem = platform::quotedValue(symbol) + ": not a symbol (1 to " +
              std::to_string(kSymbol.width) + " characters)";
    return "";
  }
  std::string entry(symbol);
  // Pads with blanks as the record stores it, e.g. "IBM" to "IBM    " at width 7, so whole-field
  // comparisons with a record's symbol work.
  entry.resize(kSymbol.width, ' ');
  return entry;
}

// Opens the history and reads the first record of `entry`: "" when there
// is one, in `file.records().record()`.
std::string findFirst(HistoryFile& file, const HistorySource& source, const std::string& entry) {
  if (auto problem = file.open(); !problem.empty()) return problem;
  const Status status =
      file.records().getGreaterOrEqual(kSymbolKey, entry + std::string(kLowestDate));
  // The found record must carry exactly this padded symbol: searching for "IB" lands on an "IBM"
  // record, which is not its history.
  if (status == recordmanager::kOk && file.records().record().symbol() == entry) return "";
  if (status == recordmanager::kOk || status == recordmanager::kEndOfFile ||
      status == recordmanager::kKeyNotFound) {
    return "no history for " +
           platform::quotedValue(entry.substr(0, entry.find_last_not_of(' ') + 1)) + " in " +
           source.name;
  }
  return file.readFailure("the first record of the symbol", status);
}

// The least search value after every key that begins with `entry`: its
// last byte that can grow grown, the bytes after it dropped. Empty when
// there is none.
std::string after(std::string entry) {
  while (!entry.empty() && static_cast<unsigned char>(entry.back()) == 0xFF) entry.pop_back();
  // Trailing 0xFF bytes cannot grow, so they are dropped before the last remaining byte is raised
  // by one: "IBM    " becomes "IBM   !", above every key starting "IBM    " and below "IBMX   ".
  // All 0xFF leaves nothing, and the empty result means no later key.
  if (!entry.empty())
    entry.back() = static_cast<char>(static_cast<unsigned char>(entry.back()) + 1);
  return entry;
}

}  // namespace

HistorySource historyInCurrentDirectory() {
  return {std::string(suite::kHistoryFile), std::string(suite::kHistoryFile)};
}

std::string checkHistory(const HistorySource& source, std::string_view symbol) {
  std::string problem;
  const std::string entry = entryOf(symbol, problem);
  if (entry.empty()) return problem;
  HistoryFile file(source);
  return findFirst(file, source, entry);
}

std::string readHistorySeries(const HistorySource& source, std::string_view symbol,
                              StoredPriceReader& prices, PrnSeries& series) {
  series = PrnSeries();
  std::string problem;
  const std::string entry = entryOf(symbol, problem);
  if (entry.empty()) return problem;
  HistoryFile file(source);
  if (problem = findFirst(file, source, entry); !problem.empty()) return problem;
  auto& history = file.records();
  pricing::PriceConversions conversions;
  pricing::PrnLine line;
  PrnSeriesBuilder builder(prices);
  for (std::uint64_t records = 1;; ++records) {
    // Checked before a record is used, so exactly kMostHistoryRecords records still give a series;
    // one more sets tooLarge, drops the builder's points and leaves series empty.
    if (records > kMostHistoryRecords) {
      series.tooLarge = true;
      return "";
    }
    pricing::buildPrnLine(conversions, history.record().prnFields(), line);
    builder.add(line.text());
    const Status status = history.getNext();
    if (status == recordmanager::kEndOfFile) break;
    if (status != recordmanager::kOk) {
      // The failed read is of the record after the counted one: if the second Get Next fails,
      // records is 2 and the message says record 3.
      return file.readFailure(
          "record " + std::to_string(records + 1) + " of " + platform::quotedValue(symbol), status);
    }
    if (history.record().symbol() != entry) break;
  }
  series = builder.finish();
  return "";
}

std::string tooManyRecords(const HistorySource& source, std::string_view symbol) {
  return source.name + ": more than " + std::to_string(kMostHistoryRecords) + " records of " +
         platform::quotedValue(symbol) + ", not read";
}

std::string historySymbols(const HistorySource& source, std::size_t most,
                           std::vector<std::string>& symbols, bool& more) {
  symbols.clear();
  more = false;
  HistoryFile file(source);
  if (auto problem = file.open(); !problem.empty()) return problem;
  auto& history = file.records();
  for (std::string next;;) {
    const Status status = history.getGreaterOrEqual(kSymbolKey, next);
    // Either status means no key lies at or after next, so the list ends without error.
    if (status == recordmanager::kEndOfFile || status == recordmanager::kKeyNotFound) return "";
    if (status != recordmanager::kOk) return file.readFailure("the symbols", status);
    const std::string_view entry = history.record().symbol();
    // Checked only after a further record has been found, so more means the file does hold records
    // beyond those listed.
    if (symbols.size() == most) {
      more = true;
      return "";
    }
    // A symbol that could not be asked for is left out.
    const std::string_view symbol = entry.substr(0, entry.find_last_not_of(' ') + 1);
    std::string problem;
    if (!entryOf(symbol, problem).empty()) symbols.emplace_back(symbol);
    // One search jumps past every record of this symbol, so each symbol costs one read however
    // many records it has.
    next = after(std::string(entry));
    if (next.empty()) return "";
  }
}

}  // namespace pf::chart
