/*
 * Checks that import, dump and convert give the same results whichever engine keeps a record file.
 * PfdataEngineTest runs once per engine in kEngines: it imports kHistoryCsv into an empty
 * HISTORY.DAT and compares each dump with kHistoryDump. PfdataConvertTest starts from an empty
 * Postgres record file, remote.ptr, and a HISTORY.DAT imported from kHistoryCsv, and converts
 * records between them. A test returns early when its setup was skipped or failed.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "recordmanager/open_record_file.h"
#include "recordmanager/test_records.h"
#include "tests/test_util.h"
#include "tools/pfdata/record_convert.h"
#include "tools/pfdata/record_dump.h"
#include "tools/pfdata/record_import.h"

namespace pf::pfdata {
namespace {

using recordmanager::Status;
using recordmanager::testing::Engine;
using recordmanager::testing::makeEmptyRecordFile;
using recordmanager::testing::recordCount;

// The rows are out of order and mix a date in ISO form with a volume quoted because it holds a
// comma. The dump below lists them by symbol and date, with each date in mm-dd-yyyy form and lines
// ended by CRLF.
constexpr const char* kHistoryCsv =
    "symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount\n"
    "IBM,01-03-1991,12 3/8,,,12 1/2,12,1500\n"
    "CAFE,1991-01-02,1 1/2,1,1,2,1,\"1,000\"\n"
    "IBM,01-02-1991,12,,,12,11 7/8,900\n";

// What dump writes of kHistoryCsv, whatever engine keeps the records.
constexpr const char* kHistoryDump =
    "symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount\r\n"
    "CAFE,01-02-1991,1 1/2,1,1,2,1,\"1,000\"\r\n"
    "IBM,01-02-1991,12,,,12,11 7/8,900\r\n"
    "IBM,01-03-1991,12 3/8,,,12 1/2,12,1500\r\n";

// Returns what dumpCsv returned and leaves its output in `text`, so that a test can also examine a
// dump that fails.
bool dumpTo(const std::string& path, std::string& text, std::string& error) {
  bool dumped = false;
  text = pf::testing::capturedOutput([&](std::FILE* out) { dumped = dumpCsv(path, out, error); });
  return dumped;
}

// For dumps that must succeed; a failure is recorded with its error.
std::string dumped(const std::string& path) {
  std::string text, error;
  EXPECT_TRUE(dumpTo(path, text, error)) << error;
  return text;
}

// Each instantiation gets its own temporary directory.
class PfdataEngineTest : public ::testing::TestWithParam<Engine> {
 protected:
  pf::testing::ScopedTempDir dir_;
};

TEST_P(PfdataEngineTest, ImportGoesThroughTheEngineAndDumpListsTheSameBytes) {
  makeEmptyRecordFile(GetParam(), "HISTORY.DAT");
  // makeEmptyRecordFile may skip the test or fail fatally; either way the test stops here.
  if (HasFatalFailure() || IsSkipped()) return;
  std::string error;
  ImportResult result;
  ASSERT_TRUE(
      importCsv("HISTORY.DAT", recordmanager::historyLayout(), kHistoryCsv, "", result, error))
      << error;
  EXPECT_EQ(result.added, 3u);
  EXPECT_EQ(dumped("HISTORY.DAT"), kHistoryDump);
  // Again: replaced along symbol and date, nothing added.
  result = {};
  ASSERT_TRUE(
      importCsv("HISTORY.DAT", recordmanager::historyLayout(), kHistoryCsv, "", result, error))
      << error;
  EXPECT_EQ(result.added, 0u);
  EXPECT_EQ(result.replaced, 3u);
  EXPECT_EQ(dumped("HISTORY.DAT"), kHistoryDump);
  // A CSV with a bad line changes nothing on either engine.
  EXPECT_FALSE(importCsv("HISTORY.DAT", recordmanager::historyLayout(),
                         "symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount\n"
                         "NEW,01-04-1991,1,,,1,1,\n"
                         "IBM,02-30-1991,1,,,1,1,\n",
                         "", result, error));
  EXPECT_EQ(dumped("HISTORY.DAT"), kHistoryDump);
}

// Each instantiation is named after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, PfdataEngineTest,
                         ::testing::ValuesIn(recordmanager::testing::kEngines),
                         [](const auto& info) {
                           return std::string(recordmanager::testing::engineName(info.param));
                         });

// Cuts the last record of the SQLite record file `path` short, as damage
// would: a reader then fails on it with an I/O error.
void damageLastRecord(const std::string& path) {
  // Shortens the data of the row with the largest id to 10 bytes.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db,
                         "UPDATE record SET data = substr(data, 1, 10) "
                         "WHERE id = (SELECT max(id) FROM record)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class PfdataConvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The target is made first, and an unavailable engine skips the test before any import; this
    // importCsv takes no result.
    makeEmptyRecordFile(Engine::kPostgres, "remote.ptr");
    if (HasFatalFailure() || IsSkipped()) return;
    std::string error;
    ASSERT_TRUE(importCsv("HISTORY.DAT", recordmanager::historyLayout(), kHistoryCsv, error))
        << error;
  }

  pf::testing::ScopedTempDir dir_;
};

TEST_F(PfdataConvertTest, MovesRecordsToATableAndBackWholeAndOnlyIntoAnEmptyTarget) {
  if (IsSkipped()) return;
  // Kept to show that converting out of HISTORY.DAT does not change it.
  const std::string before = recordmanager::testing::fileBytes("HISTORY.DAT");
  std::size_t copied = 0;
  std::string error;
  // The conversion goes out to the Postgres table and then back to a new file, and each step must
  // copy all 3 records.
  ASSERT_TRUE(convertRecordFile("HISTORY.DAT", "remote.ptr", copied, error)) << error;
  EXPECT_EQ(copied, 3u);
  EXPECT_EQ(dumped("remote.ptr"), kHistoryDump);
  EXPECT_EQ(recordmanager::testing::fileBytes("HISTORY.DAT"), before);

  ASSERT_TRUE(convertRecordFile("remote.ptr", "BACK.DAT", copied, error)) << error;
  EXPECT_EQ(copied, 3u);
  EXPECT_EQ(dumped("BACK.DAT"), kHistoryDump);

  // Into a target that holds records, of either engine: refused, and
  // neither file changes.
  for (const char* target : {"remote.ptr", "BACK.DAT", "HISTORY.DAT"}) {
    SCOPED_TRACE(target);
    EXPECT_FALSE(convertRecordFile("HISTORY.DAT", target, copied, error));
    EXPECT_EQ(error, "\"" + std::string(target) +
                         "\" already holds records; convert fills an empty record file only");
    EXPECT_EQ(dumped(target), kHistoryDump);
  }
  EXPECT_EQ(recordmanager::testing::fileBytes("HISTORY.DAT"), before);
}

// The records of the record file `path` along key `keyNumber`, each as
// its first `width` bytes.
std::vector<std::string> alongKey(const std::string& path, int keyNumber, std::size_t width) {
  Status status;
  std::unique_ptr<recordmanager::RecordFile> file = recordmanager::openRecordFile(path, status);
  std::vector<std::string> records;
  // An open failure gives one line that names the status.
  if (!file) return {"status " + std::to_string(status)};
  std::string_view record, key;
  for (status = file->getGreaterOrEqual(keyNumber, "", record, key); status == recordmanager::kOk;
       status = file->getNext(record, key))
    records.emplace_back(record.substr(0, width));
  if (status != recordmanager::kEndOfFile) records.push_back("status " + std::to_string(status));
  return records;
}

TEST_F(PfdataConvertTest, PositionsOfOneSymbolKeepTheirOrderAlongEveryKeyThereAndBack) {
  if (IsSkipped()) return;
  // Two positions of IBM, as a DOS suite's file may hold: added S before
  // B, so key 0 (symbol) lists S first though key 1 (kind, symbol) lists
  // B first.
  const auto& layout = recordmanager::positionsLayout();
  recordmanager::testing::writeRecords(
      "PORT.DAT", layout,
      {recordmanager::testing::makeRecord(layout, {"IBM", "S", "first"}),
       recordmanager::testing::makeRecord(layout, {"IBM", "B", "second"}),
       recordmanager::testing::makeRecord(layout, {"AAPL", "S", "third"})});
  makeEmptyRecordFile(Engine::kPostgres, "port.ptr");
  if (HasFatalFailure()) return;
  std::size_t copied = 0;
  std::string error;
  ASSERT_TRUE(convertRecordFile("PORT.DAT", "port.ptr", copied, error)) << error;
  ASSERT_TRUE(convertRecordFile("port.ptr", "BACK.DAT", copied, error)) << error;
  for (const char* path : {"port.ptr", "BACK.DAT"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(alongKey(path, 0, 8), alongKey("PORT.DAT", 0, 8));
    // Along key 0 the two IBM records stay in the order they were added, S before B.
    EXPECT_EQ(alongKey(path, 0, 8), (std::vector<std::string>{"AAPL   S", "IBM    S", "IBM    B"}));
    EXPECT_EQ(alongKey(path, 1, 8), alongKey("PORT.DAT", 1, 8));
  }
}

TEST_F(PfdataConvertTest, ASourceThatFailsPartWayLeavesTheTargetWithoutRecords) {
  if (IsSkipped()) return;
  damageLastRecord("HISTORY.DAT");
  std::size_t copied = 0;
  std::string error;
  EXPECT_FALSE(convertRecordFile("HISTORY.DAT", "remote.ptr", copied, error));
  // With the last of the three records damaged, the copy fails and reports the record number and
  // status.
  EXPECT_EQ(error, "reading \"HISTORY.DAT\" failed at record 2 with status 2");
  // The table was never made: the writer's transaction made it.
  Status status;
  // recordCount finds nothing and reports kNotRecordFile, because remote.ptr still names no table.
  EXPECT_EQ(recordCount("remote.ptr", status), 0u);
  EXPECT_EQ(status, recordmanager::kNotRecordFile);
  // Nor into a new file.
  EXPECT_FALSE(convertRecordFile("HISTORY.DAT", "NEW.DAT", copied, error));
  EXPECT_FALSE(std::filesystem::exists("NEW.DAT"));
}

// remote.ptr names a table that does not exist yet; both dump and convert report status 30, and
// dump writes no output.
TEST_F(PfdataConvertTest, DumpAndConvertOfATableThatIsNotThereNameStatusAndTable) {
  if (IsSkipped()) return;
  std::string text, error;
  EXPECT_FALSE(dumpTo("remote.ptr", text, error));
  EXPECT_TRUE(error.starts_with("cannot read \"remote.ptr\" (status 30): the table records_"))
      << error;
  EXPECT_EQ(text, "");
  std::size_t copied = 0;
  EXPECT_FALSE(convertRecordFile("remote.ptr", "NEW.DAT", copied, error));
  EXPECT_NE(error.find("(status 30)"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists("NEW.DAT"));
}

}  // namespace
}  // namespace pf::pfdata
