/*
 * Converts Position and PriceDay to and from the fixed-width records of PORT.DAT and HISTORY.DAT,
 * reads those files through the record manager, and applies a RecordChange. Field places are
 * looked up by name from the manager's field lists at compile time, and records are built
 * blank-filled, then written field by field. Each RecordReader read opens its file, walks one key
 * from a start value with getGreaterOrEqual and getNext, and closes the file. writeChange first
 * compares every shown key with what is stored, then removes, puts and commits through a single
 * writer.
 */
#include "pfmain/records.h"

#include <algorithm>

#include "recordmanager/open_record_writer.h"
#include "recordmanager/record_calls.h"

namespace pf::pfmain {
namespace {

using recordmanager::FieldPlace;
using recordmanager::kHistoryFields;
using recordmanager::kPositionFields;
using recordmanager::placeOf;
using recordmanager::Status;

// A record buffer of the record manager, blank until read into.
template <const auto& kFields>
struct RecordBuffer {
  static constexpr std::size_t kLength = recordmanager::recordLengthOf(kFields);
  std::array<char, kLength> bytes;
  // Blank-filled, so a buffer not yet read into looks like a record whose fields are all blank.
  RecordBuffer() { bytes.fill(' '); }
  std::string_view view() const { return {bytes.data(), bytes.size()}; }
};
using PositionBuffer = RecordBuffer<kPositionFields>;
using HistoryBuffer = RecordBuffer<kHistoryFields>;

constexpr FieldPlace kSymbolPlace = placeOf(kPositionFields, "symbol");
constexpr FieldPlace kKindPlace = placeOf(kPositionFields, "kind");
constexpr FieldPlace kLongTextPlace = placeOf(kPositionFields, "longText");
constexpr FieldPlace kShortTextPlace = placeOf(kPositionFields, "shortText");
constexpr FieldPlace kHistorySymbolPlace = placeOf(kHistoryFields, "symbol");
constexpr FieldPlace kDatePlace = placeOf(kHistoryFields, "date");
// In PriceValue order, so kPricePlaces[kVolume] is the amount field.
constexpr std::array<FieldPlace, kPriceValues> kPricePlaces{
    placeOf(kHistoryFields, "quoteA"), placeOf(kHistoryFields, "quoteB"),
    placeOf(kHistoryFields, "quoteC"), placeOf(kHistoryFields, "quoteD"),
    placeOf(kHistoryFields, "quoteE"), placeOf(kHistoryFields, "amount")};
// The search value before every date of a symbol (HISTORY.DAT key 2).
constexpr std::string_view kLowestDate = "00-00-0000";

// Keeps the field up to its last non-blank: "IBM" plus four blanks gives "IBM". An all-blank field
// gives an empty string, because npos + 1 wraps to 0.
std::string fieldText(std::string_view record, FieldPlace place) {
  std::string_view field = record.substr(place.offset, place.width);
  return std::string(field.substr(0, field.find_last_not_of(' ') + 1));
}

std::string statusProblem(std::string_view file, Status status) {
  return std::string(file) + " cannot be read (record manager status " + std::to_string(status) +
         ")";
}

// Opens `file` in `handle`: "" when open, else the problem; a missing
// file sets `missing` and is no problem.
template <typename Handle>
std::string openFile(Handle& handle, std::string_view file, bool& missing) {
  const Status status = handle.open(file);
  // A missing file is reported through `missing`, with no problem, so the readers return an empty
  // list and no message.
  missing = status == recordmanager::kFileNotFound;
  if (status == recordmanager::kOk || missing) return {};
  return statusProblem(file, status);
}

}  // namespace

std::string paddedSymbol(std::string_view symbol) {
  // Longer symbols are cut to 7 characters and shorter ones padded: "IBM" becomes "IBM" followed
  // by four blanks.
  std::string padded(symbol.substr(0, kSymbolWidth));
  padded.resize(kSymbolWidth, ' ');
  return padded;
}

// 17 characters: the 7-wide symbol, then the date cut or padded to 10.
std::string dayKey(std::string_view symbol, std::string_view date) {
  std::string key(date.substr(0, kDateWidth));
  key.resize(kDateWidth, ' ');
  return paddedSymbol(symbol) + key;
}

std::string positionRecord(const Position& position) {
  std::string record(PositionBuffer::kLength, ' ');
  recordmanager::putField(record, kSymbolPlace, position.symbol);
  recordmanager::putField(record, kKindPlace, {&position.kind, 1});
  recordmanager::putField(record, kLongTextPlace, position.longText);
  recordmanager::putField(record, kShortTextPlace, position.shortText);
  return record;
}

Position positionFrom(std::string_view record) {
  // The kind is read as its single byte rather than trimmed, so a blank kind stays a blank
  // character.
  return {fieldText(record, kSymbolPlace), record[kKindPlace.offset],
          fieldText(record, kLongTextPlace), fieldText(record, kShortTextPlace)};
}

std::string historyRecord(const PriceDay& day) {
  std::string record(HistoryBuffer::kLength, ' ');
  recordmanager::putField(record, kHistorySymbolPlace, day.symbol);
  recordmanager::putField(record, kDatePlace, day.date);
  for (int value = 0; value < kPriceValues; ++value) {
    recordmanager::putField(record, kPricePlaces[value], day.values[value]);
  }
  return record;
}

PriceDay priceDayFrom(std::string_view record) {
  PriceDay day{fieldText(record, kHistorySymbolPlace), fieldText(record, kDatePlace), {}};
  for (int value = 0; value < kPriceValues; ++value) {
    day.values[value] = fieldText(record, kPricePlaces[value]);
  }
  return day;
}

std::string RecordReader::positions(std::vector<Position>& positions, bool listedOnly) {
  positions.clear();
  recordmanager::RecordHandle<PositionBuffer> file(service_);
  bool missing = false;
  if (std::string problem = openFile(file, kPositionsFile, missing); !problem.empty() || missing) {
    return problem;
  }
  // An empty start value reads from the first record. For the export list, the read starts at kind
  // B along key 1, which skips every kind before it.
  const std::string from = listedOnly ? std::string(1, kFirstListedKind) : std::string();
  Status status = file.getGreaterOrEqual(1, from);
  std::string problem;
  while (status == recordmanager::kOk) {
    Position position = positionFrom(file.record().view());
    // The first Z ends the listed positions; with no Z, kinds after it are read on to the end of
    // the file.
    if (listedOnly && position.kind == kListEndKind) break;
    // Checked before the push, so at most kMostPositions are kept. The break leaves status at kOk,
    // so no read problem replaces this message.
    if (positions.size() == kMostPositions) {
      problem = std::string(kPositionsFile) + " holds more than " + std::to_string(kMostPositions) +
                " positions; the first are shown";
      break;
    }
    positions.push_back(std::move(position));
    status = file.getNext();
  }
  // End of file is the normal end of the loop; any other status is a read failure, and its
  // sentence replaces the too-many message.
  if (status != recordmanager::kOk && status != recordmanager::kEndOfFile) {
    problem = statusProblem(kPositionsFile, status);
  }
  file.close();
  return problem;
}

std::string RecordReader::history(std::string_view symbol, std::vector<PriceDay>& days, bool& cut) {
  days.clear();
  cut = false;
  recordmanager::RecordHandle<HistoryBuffer> file(service_);
  bool missing = false;
  if (std::string problem = openFile(file, kHistoryFile, missing); !problem.empty() || missing) {
    return problem;
  }
  const std::string key = paddedSymbol(symbol);
  // Starting at the symbol with the lowest date puts the read on the symbol's first day along key
  // 2; the loop stops at the first record of another symbol.
  Status status =
      file.getGreaterOrEqual(recordmanager::kHistoryDayKey, key + std::string(kLowestDate));
  while (status == recordmanager::kOk && file.record().view().substr(0, kSymbolWidth) == key) {
    days.push_back(priceDayFrom(file.record().view()));
    // Only the latest days are kept: the oldest half goes when it is full.
    if (days.size() > kMostHistoryDays) {
      // At 20001 days the first 10000 go, leaving 10001, and reading goes on. So at most 20000
      // remain, and they are always the last ones read.
      days.erase(days.begin(), days.begin() + static_cast<long>(kMostHistoryDays / 2));
      cut = true;
    }
    status = file.getNext();
  }
  file.close();
  if (status != recordmanager::kOk && status != recordmanager::kEndOfFile) {
    return statusProblem(kHistoryFile, status);
  }
  return {};
}

std::string RecordReader::latestDays(const std::vector<std::string>& symbols, std::string_view date,
                                     std::vector<PriceDay>& days,
                                     std::vector<std::vector<std::string>>& stored) {
  days.clear();
  stored.assign(symbols.size(), {});
  // Each symbol first gets a day on `date` with no values, which stays when the symbol has no
  // history or the file is missing.
  for (const std::string& symbol : symbols) days.push_back({symbol, std::string(date), {}});
  recordmanager::RecordHandle<HistoryBuffer> file(service_);
  bool missing = false;
  if (std::string problem = openFile(file, kHistoryFile, missing); !problem.empty() || missing) {
    return problem;
  }
  Status status = recordmanager::kOk;
  for (std::size_t index = 0; index < symbols.size(); ++index) {
    const std::string key = paddedSymbol(symbols[index]);
    status = file.getGreaterOrEqual(recordmanager::kHistoryDayKey, key + std::string(kLowestDate));
    while (status == recordmanager::kOk && file.record().view().substr(0, kSymbolWidth) == key) {
      const std::string_view record = file.record().view();
      PriceDay day = priceDayFrom(record);
      const bool onDate = day.date == date;
      // days[index] follows each record read until one on `date` is found. That first one then
      // stays, while later records on the same date are still added to `stored`.
      if (stored[index].empty()) days[index] = std::move(day);
      if (onDate) stored[index].emplace_back(record);
      status = file.getNext();
    }
    // A read failure stops the loop over the symbols; the days found so far stay.
    if (status != recordmanager::kOk && status != recordmanager::kEndOfFile) break;
  }
  file.close();
  if (status != recordmanager::kOk && status != recordmanager::kEndOfFile) {
    return statusProblem(kHistoryFile, status);
  }
  return {};
}

SaveResult writeChange(const std::string& path, const recordmanager::RecordLayout& layout,
                       const RecordChange& change, recordmanager::WriteCounts& counts,
                       std::string& error) {
  // Counts start at zero, so a failure before the commit reports no writes.
  counts = {};
  auto writer = recordmanager::openRecordWriter(path, layout, error);
  if (!writer) return SaveResult::kFailed;
  std::vector<std::string> stored;
  for (const ShownRecords& shown : change.shown) {
    // One record more than was shown is enough to tell that more are
    // stored now.
    if (!writer->stored(change.keyNumber, shown.key, shown.records.size() + 1, stored, error))
      return SaveResult::kFailed;
    // Both sides are sorted, so the order in which the writer returns records does not matter. A
    // key shown empty matches only if nothing is stored under it now.
    std::vector<std::string> expected = shown.records;
    std::sort(expected.begin(), expected.end());
    std::sort(stored.begin(), stored.end());
    if (stored != expected) {
      error = kChangedElsewhere;
      return SaveResult::kChangedElsewhere;
    }
  }
  // Removals run before puts, so a record just put is never taken away by a remove key.
  for (const std::string& key : change.removeKeys) {
    if (!writer->remove(change.keyNumber, key, error)) return SaveResult::kFailed;
  }
  for (const std::string& record : change.records) {
    if (!writer->put(record, change.keyNumber, error)) return SaveResult::kFailed;
  }
  const bool committed = writer->commit(error);
  // Counts are taken after the commit whether or not it succeeded, so a failed commit still
  // reports what was written.
  counts = writer->counts();
  return committed ? SaveResult::kSaved : SaveResult::kFailed;
}

}  // namespace pf::pfmain
