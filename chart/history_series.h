#ifndef PF_CHART_HISTORY_SERIES_H_
#define PF_CHART_HISTORY_SERIES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/prn_reader.h"
#include "chart/stored_price.h"
#include "pricing/prn_line.h"
#include "recordmanager/open_record_file.h"

namespace pf::chart {

// The record file a history is read from: HISTORY.DAT of the current
// directory, or, in a test, another path and an opener that injects
// faults.
struct HistorySource {
  std::string path;  // a host path
  std::string name;  // how messages name it
  recordmanager::RecordFileOpener opener = recordmanager::openRecordFile;
};
HistorySource historyInCurrentDirectory();

// No symbol's history is read that has more records than a .PRN file
// that the chart reads has lines.
inline constexpr std::uint64_t kMostHistoryRecords =
    kLargestPrnFile / sizeof(pricing::PrnLine{}.bytes);

// The series of `symbol` (as stored, at most 7 characters) read from the
// history file as the export reads it: along key 2 from the symbol and
// "00-00-0000", then Get Next while the symbol stays the same. Each record
// is made into the line the export writes for it and read as the chart
// reads that line, so that the series is the one the symbol's .PRN file
// gives. More than kMostHistoryRecords records give a series with
// tooLarge set and no points. Returns "" or what went wrong, naming the
// file: it cannot be opened, the symbol has no records, a record cannot be
// read.
std::string readHistorySeries(const HistorySource& source, std::string_view symbol,
                              StoredPriceReader& prices, PrnSeries& series);

// What to say of a series of `symbol` read with tooLarge set.
std::string tooManyRecords(const HistorySource& source, std::string_view symbol);

// Whether the history file opens and holds a record of `symbol`: "" or
// what readHistorySeries would say, without reading the history.
std::string checkHistory(const HistorySource& source, std::string_view symbol);

// The symbols the history file holds records of, in key order, blanks at
// their ends dropped; at most `most` of them, `more` set when there are
// others. One read a symbol, whatever its records. Returns "" or what
// went wrong.
std::string historySymbols(const HistorySource& source, std::size_t most,
                           std::vector<std::string>& symbols, bool& more);

}  // namespace pf::chart

#endif  // PF_CHART_HISTORY_SERIES_H_
