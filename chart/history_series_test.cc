/*
 * Tests reading a symbol's history into a series, the message for each way reading stops, the
 * record limit, the symbol list, and the chart menu falling back to the history. The fixture
 * writes HISTORY.DAT into a temporary directory through the record-manager helpers and reads it
 * back with readHistorySeries into its own prices reader and series. FaultyHistory is slipped in
 * through the source's opener to make Get Next fail at a chosen call or repeat one record without
 * end.
 */
#include "chart/history_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "chart/chart_files.h"
#include "chart/chart_program.h"
#include "chart/prn_date.h"
#include "recordmanager/record_layout.h"
#include "recordmanager/test_records.h"
#include "tests/test_util.h"

namespace pf::chart {
namespace {

using recordmanager::historyLayout;
using recordmanager::testing::makeRecord;
using recordmanager::testing::writeRecords;

// symbol, date, quoteA, quoteB, quoteC, quoteD, quoteE, amount
std::string history(const std::vector<std::string>& values) {
  return makeRecord(historyLayout(), values);
}

class HistorySeriesTest : public ::testing::Test {
 protected:
  HistorySeriesTest() {
    source.path = dir.path() + "/HISTORY.DAT";
    source.name = "HISTORY.DAT";
  }
  void write(const std::vector<std::string>& records) {
    writeRecords(source.path, historyLayout(), records);
  }
  std::string read(std::string_view symbol) {
    return readHistorySeries(source, symbol, prices, series);
  }

  pf::testing::ScopedTempDir dir;
  HistorySource source;
  StoredPriceReader prices;
  PrnSeries series;
};

// The symbol's records, and none of the symbols beside it, in date order,
// read as the lines the export writes for them: decimals for fractions, a
// rejected price as a gap, the amount as its text gives it, a record with
// no date skipped as its line would be.
TEST_F(HistorySeriesTest, ReadsTheSymbolAsItsPrnFileGivesIt) {
  // Written out of order and framed by IBL and IBMX, whose keys sort just before and after IBM, so
  // a read that strays past the symbol would show up as extra points.
  write({
      history({"IBL", "01-01-1990", "1", "", "", "1", "1", "1"}),
      history({"IBM", "01-02-1990", "12 3/8", "", "", "12 3/8", "1 11/16", " 1500"}),
      history({"IBM", "12-29-1989", " 185.56", "", "", "12.50", "12 2/8", ""}),
      history({"IBM", "13-01-1990", "1", "", "", "1", "1", "1"}),
      history({"IBM", "01-03-1990", "3/10", "", "", "101", " .75", "12345678"}),
      history({"IBMX", "01-04-1990", "1", "", "", "1", "1", "1"}),
  });
  ASSERT_EQ(read("IBM"), "");
  const double none = NAN;
  // Listed in day order, 12-29-1989 first, whatever order the records were written in; first comes
  // from quoteD, second from quoteE and stored from quoteA, with 12 2/8 and 3/10 coming back as
  // gaps, an empty amount as 0 and 12345678 as 12350000.
  const struct {
    CalendarDate date;
    double first, second, stored, amount;
  } expected[] = {
      {{1989, 12, 29}, 12.5, none, 185.56, 0},
      {{1990, 1, 2}, 12.375, 1.6875, 12.375, 1500},
      {{1990, 1, 3}, 101, .75, none, 12350000},
  };
  ASSERT_EQ(series.points.size(), std::size(expected));
  // The record dated with month 13 is the one skipped line.
  EXPECT_EQ(series.skippedLines, 1u);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const PrnPoint& point = series.points[i];
    const auto& e = expected[i];
    EXPECT_EQ(point.day, dayNumber(e.date)) << i;
    for (auto [value, want] : {std::pair{point.first, e.first},
                               {point.second, e.second},
                               {point.stored, e.stored},
                               {point.amount, e.amount}}) {
      // EXPECT_DOUBLE_EQ never matches NaN, so expected gaps are checked with isnan.
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(value)) << i << ": " << value;
      } else {
        EXPECT_DOUBLE_EQ(value, want) << i;
      }
    }
  }
}

// A file that fails the `failing`th Get Next with status 2, or, with
// `endless`, gives the same record for ever.
class FaultyHistory : public recordmanager::RecordFileWrapper {
 public:
  FaultyHistory(std::unique_ptr<recordmanager::RecordFile> file, int failing, bool endless)
      : RecordFileWrapper(std::move(file)), failing_(failing), endless_(endless) {}
  recordmanager::Status getGreaterOrEqual(int keyNumber, std::string_view key,
                                          std::string_view& record,
                                          std::string_view& foundKey) override {
    // Remembers what the search found so that an endless file can hand the same record back on
    // each Get Next.
    const auto status = target_->getGreaterOrEqual(keyNumber, key, record, foundKey);
    record_ = record;
    key_ = foundKey;
    return status;
  }
  recordmanager::Status getNext(std::string_view& record, std::string_view& foundKey) override {
    // Counts from 1 before anything else, so failing 2 lets the first Get Next read normally and
    // fails the second, while failing 0 never fails.
    if (++calls_ == failing_) return recordmanager::kIoError;
    if (!endless_) return target_->getNext(record, foundKey);
    record = record_;
    foundKey = key_;
    return recordmanager::kOk;
  }

 private:
  int failing_;
  bool endless_;
  int calls_ = 0;
  std::string_view record_, key_;
};

TEST_F(HistorySeriesTest, SaysWhatCannotBeRead) {
  EXPECT_EQ(read("IBM"), "HISTORY.DAT: not found");
  EXPECT_EQ(checkHistory(source, "IBM"), "HISTORY.DAT: not found");
  dir.writeFile("HISTORY.DAT", std::string(4096, 'x'));
  EXPECT_EQ(read("IBM"), "HISTORY.DAT: not a record file");
  std::filesystem::remove(source.path);
  write({history({"IBM", "01-02-1990", "1", "", "", "1", "1", "1"}),
         history({"IBM", "01-03-1990", "1", "", "", "1", "1", "1"}),
         history({"IBM", "01-04-1990", "1", "", "", "1", "1", "1"})});
  // IB and AAA land on an IBM record that is not theirs and IBMXYZ lands past the last record; all
  // three give one message from both functions.
  for (const char* symbol : {"IB", "IBMXYZ", "AAA"}) {
    const std::string problem = read(symbol);
    EXPECT_EQ(problem, "no history for \"" + std::string(symbol) + "\" in HISTORY.DAT");
    EXPECT_EQ(checkHistory(source, symbol), problem);
  }
  // Eight characters, empty, a leading blank and a tab each fail entryOf before the file is
  // opened.
  for (const char* symbol : {"IBMXYZAB", "", " IBM", "I\tB"}) {
    EXPECT_NE(read(symbol).find(": not a symbol (1 to 7 characters)"), std::string::npos) << symbol;
  }
  EXPECT_EQ(checkHistory(source, "IBM"), "");
  // Each open wraps the real file so that its second Get Next fails; a failed open still returns
  // null.
  source.opener = [](const std::string& path, recordmanager::Status& status) {
    auto file = recordmanager::openRecordFile(path, status);
    return file ? std::make_unique<FaultyHistory>(std::move(file), 2, false) : nullptr;
  };
  // Record 1 comes from the search, record 2 from the first Get Next, and the second Get Next
  // fails on what would be record 3.
  EXPECT_EQ(read("IBM"), "HISTORY.DAT: record 3 of \"IBM\" cannot be read (status 2)");
  EXPECT_TRUE(series.points.empty());
}

// A symbol of more records than the largest .PRN file the chart reads has
// lines is left as that file would be: too large, nothing held.
TEST_F(HistorySeriesTest, StopsAtTheRecordsOfTheLargestPrnFile) {
  // One record is enough: the endless wrapper repeats it with the same symbol until the count
  // passes kMostHistoryRecords.
  write({history({"IBM", "01-02-1990", "1", "", "", "1", "1", "1"})});
  source.opener = [](const std::string& path, recordmanager::Status& status) {
    auto file = recordmanager::openRecordFile(path, status);
    return file ? std::make_unique<FaultyHistory>(std::move(file), 0, true) : nullptr;
  };
  ASSERT_EQ(read("IBM"), "");
  EXPECT_TRUE(series.tooLarge);
  EXPECT_EQ(tooManyRecords(source, "IBM"), "HISTORY.DAT: more than " +
                                               std::to_string(kMostHistoryRecords) +
                                               " records of \"IBM\", not read");
  EXPECT_TRUE(series.points.empty());
  // Capacity 0 shows the builder's points are not kept at all, not merely cleared.
  EXPECT_EQ(series.points.capacity(), 0u);
}

TEST_F(HistorySeriesTest, ListsEachSymbolOnce) {
  write({history({"MSFT", "01-02-1990"}), history({"IBM", "01-02-1990"}),
         history({"IBM", "01-03-1990"}), history({"IBMX", "01-02-1990"}),
         history({"A B", "01-02-1990"}), history({"MSFT", "01-03-1990"})});
  std::vector<std::string> symbols;
  // Starts true so that the check below shows historySymbols resets it.
  bool more = true;
  ASSERT_EQ(historySymbols(source, 10, symbols, more), "");
  EXPECT_EQ(symbols, (std::vector<std::string>{"A B", "IBM", "IBMX", "MSFT"}));
  EXPECT_FALSE(more);
  // With most 2, the third symbol found sets more instead of being listed.
  ASSERT_EQ(historySymbols(source, 2, symbols, more), "");
  EXPECT_EQ(symbols, (std::vector<std::string>{"A B", "IBM"}));
  EXPECT_TRUE(more);
}

// From the menu, with no .PRN file there: the symbols of HISTORY.DAT, one
// after the other, and what cannot be read of one on the message line.
TEST(ChartFromHistoryTest, TheMenuGoesThroughTheHistoryWhenNoPrnFileIsThere) {
  testing::TestMachine machine;
  ChartFiles none;
  none.problem = "No .PRN files in \"C:\\CHARTS\\\"";
  // With no HISTORY.DAT yet, the history's open failure is appended to the menu's own problem.
  EXPECT_EQ(historyInstead(none, historyInCurrentDirectory()).problem,
            none.problem + "; HISTORY.DAT: not found");
  writeRecords(machine.dir.path() + "/HISTORY.DAT", historyLayout(),
               {history({"IBM", "01-02-1990", "1", "", "", "1", "1", "1"}),
                history({"IBM", "01-03-1990", "2", "", "", "2", "2", "2"}),
                history({"MSFT", "01-02-1990", "3", "", "", "3", "3", "3"})});
  ChartFiles prn;
  prn.paths = {"C:\\CHARTS\\IBM.PRN"};
  EXPECT_EQ(historyInstead(prn, historyInCurrentDirectory()).paths, prn.paths);

  ChartFiles files = historyInstead(none, historyInCurrentDirectory());
  EXPECT_EQ(files.paths, (std::vector<std::string>{"IBM", "MSFT"}));
  EXPECT_EQ(files.problem, none.problem + " - the history in HISTORY.DAT is shown");
  // ZZZ has no records, so showing it must put the no-history message on the message line.
  files.paths.push_back("ZZZ");
  std::vector<std::string> seen;
  // Each wait for a key records the top row and message row 25, one entry per file shown.
  machine.backend.onWait = [&] { seen.push_back(machine.row(1) + "|" + machine.row(25)); };
  // Two N keys step to MSFT and then ZZZ; once the keys run out the backend throws KeysExhausted,
  // which ends runChart.
  machine.backend.typeKeys({"N", "N"});
  EXPECT_THROW(runChart(machine.console, files), platform::KeysExhausted);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NE(seen[0].find("IBM in HISTORY.DAT"), std::string::npos) << seen[0];
  EXPECT_NE(seen[0].find("01-02-1990 to"), std::string::npos) << seen[0];
  EXPECT_NE(seen[0].find("|    " + files.problem), std::string::npos) << seen[0];
  EXPECT_NE(seen[1].find("MSFT in HISTORY.DAT"), std::string::npos) << seen[1];
  EXPECT_NE(seen[2].find("|    no history for \"ZZZ\" in HISTORY.DAT"), std::string::npos)
      << seen[2];
}

}  // namespace
}  // namespace pf::chart
