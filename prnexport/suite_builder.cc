#include "prnexport/suite_builder.h"

#include "recordmanager/record_layout.h"
#include "recordmanager/sqlite_record_writer.h"

namespace pf::prnexport {

namespace {

std::string fixed(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

bool writeFile(const std::string& path, const recordmanager::RecordLayout& layout,
               const std::vector<std::string>& records, std::string& error) {
  auto writer = recordmanager::SqliteRecordWriter::open(path, layout, error);
  if (!writer) return false;
  for (const auto& record : records) {
    if (!writer->add(record, error)) return false;
  }
  return writer->commit(error);
}

}  // namespace

std::string historyRecordOf(const HistoryRow& row) {
  return fixed(row.symbol, 7) + fixed(row.date, 10) + fixed(row.quoteA, 7) + fixed("", 14) +
         fixed(row.quoteD, 7) + fixed(row.quoteE, 7) + fixed(row.amount, 11);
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
  for (const auto& row : rows) records.push_back(fixed(row.symbol, 7) + fixed(row.kind, 53));
  return writeFile(path, recordmanager::positionsLayout(), records, error);
}

}  // namespace pf::prnexport
