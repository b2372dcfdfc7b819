/*
 * Turns test rows into fixed-width record strings and writes them as record files. Each row is
 * laid field by field into a blank string of the layout's record length. writeFile then opens a
 * writer, adds the records in order and commits.
 */
#include "prnexport/suite_builder.h"

#include "recordmanager/open_record_writer.h"
#include "recordmanager/record_layout.h"

namespace pf::prnexport {

namespace {

using recordmanager::kHistoryFields;
using recordmanager::kPositionFields;
using recordmanager::placeOf;
using recordmanager::putField;

bool writeFile(const std::string& path, const recordmanager::RecordLayout& layout,
               const std::vector<std::string>& records, std::string& error) {
  auto writer = recordmanager::openRecordWriter(path, layout, error);
  // The first failure returns false with error as the writer set it; later records are not added
  // and commit is not reached.
  if (!writer) return false;
  for (const auto& record : records) {
    if (!writer->add(record, error)) return false;
  }
  return writer->commit(error);
}

}  // namespace

std::string historyRecordOf(const HistoryRow& row) {
  // Starting from blanks keeps every field that is not put here blank.
  std::string record(recordmanager::recordLengthOf(kHistoryFields), ' ');
  putField(record, placeOf(kHistoryFields, "symbol"), row.symbol);
  putField(record, placeOf(kHistoryFields, "date"), row.date);
  putField(record, placeOf(kHistoryFields, "quoteA"), row.quoteA);
  putField(record, placeOf(kHistoryFields, "quoteD"), row.quoteD);
  putField(record, placeOf(kHistoryFields, "quoteE"), row.quoteE);
  putField(record, placeOf(kHistoryFields, "amount"), row.amount);
  return record;
}

bool writeHistoryFile(const std::string& path, const std::vector<HistoryRow>& rows,
                      std::string& error) {
  std::vector<std::string> records;
  for (const auto& row : rows) records.push_back(historyRecordOf(row));
  return writeFile(path, recordmanager::historyLayout(), records, error);
}

bool writePositionsFile(const std::string& path, const std::vector<PositionRow>& rows,
                        std::string& error) {
  std::vector<std::string> records;
  for (const auto& row : rows) {
    // Built blank-first in the same way as historyRecordOf, here for the two position fields.
    std::string record(recordmanager::recordLengthOf(kPositionFields), ' ');
    putField(record, placeOf(kPositionFields, "symbol"), row.symbol);
    putField(record, placeOf(kPositionFields, "kind"), row.kind);
    records.push_back(std::move(record));
  }
  return writeFile(path, recordmanager::positionsLayout(), records, error);
}

}  // namespace pf::prnexport
