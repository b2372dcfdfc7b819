#ifndef PF_PRNEXPORT_SUITE_BUILDER_H_
#define PF_PRNEXPORT_SUITE_BUILDER_H_

#include <string>
#include <vector>

namespace pf::prnexport {

// Builders of small suites for tests and measurements: record files
// written through the record manager's writer, in the host directory the
// paths name.

struct HistoryRow {
  std::string symbol;
  std::string date;  // mm-dd-yyyy
  std::string quoteA;
  std::string quoteD;
  std::string quoteE;
  std::string amount;
};

struct PositionRow {
  std::string symbol;
  std::string kind;
};

// The 63-byte record of `row` (quoteB and quoteC blank).
std::string historyRecordOf(const HistoryRow& row);

// Writes the records to a new record file at `path`; false with `error`
// set when that does not work.
bool writeHistoryFile(const std::string& path, const std::vector<HistoryRow>& rows,
                      std::string& error);
bool writePositionsFile(const std::string& path, const std::vector<PositionRow>& rows,
                        std::string& error);

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_SUITE_BUILDER_H_
