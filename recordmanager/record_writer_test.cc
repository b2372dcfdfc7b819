#include <gtest/gtest.h>

#include "recordmanager/open_record_writer.h"
#include "recordmanager/test_records.h"
#include "tests/test_util.h"

namespace pf::recordmanager {
namespace {

using testing::Engine;
using testing::historyRows;
using testing::makeEmptyRecordFile;
using testing::makeRecord;
using testing::positionsOf;
using testing::recordCount;
using testing::writeRecords;

// What a writer does to a record file, whichever engine keeps it.
class RecordWriterTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override { makeEmptyRecordFile(GetParam(), "PORT.DAT"); }

  pf::testing::ScopedTempDir dir;  // the current directory
};

TEST_P(RecordWriterTest, PutReplacesAlongItsKeyAndRemoveTakesLeadingSegments) {
  const RecordLayout layout = historyLayout();
  auto day = [&](const char* symbol, const char* date, const char* price) {
    return makeRecord(layout, {symbol, date, price});
  };
  for (bool existing : {false, true}) {
    pf::testing::ScopedTempDir dir;
    makeEmptyRecordFile(GetParam(), "HISTORY.DAT");
    ASSERT_FALSE(HasFatalFailure());
    if (existing) {
      writeRecords("HISTORY.DAT", layout,
                   {day("IBM", "01-02-1991", "1"), day("IBM", "01-02-1991", "2"),
                    day("IBM", "01-03-1991", "3"), day("XON", "01-02-1991", "4"),
                    day("XONB", "01-02-1991", "5")});
    }
    std::string error;
    auto writer = openRecordWriter("HISTORY.DAT", layout, error);
    ASSERT_TRUE(writer) << error;
    ASSERT_TRUE(writer->put(day("IBM", "01-02-1991", "10"), kHistoryDayKey, error)) << error;
    ASSERT_TRUE(writer->put(day("IBM", "01-04-1991", "11"), kHistoryDayKey, error)) << error;
    ASSERT_TRUE(writer->put(day("IBM", "01-04-1991", "12"), kHistoryDayKey, error)) << error;
    ASSERT_TRUE(writer->remove(kHistoryDayKey, "XON    ", error)) << error;
    ASSERT_TRUE(writer->remove(kHistoryDayKey, "IBM    01-03-1991", error)) << error;
    ASSERT_TRUE(writer->remove(kHistoryDayKey, "NONE   ", error)) << error;
    EXPECT_FALSE(writer->remove(kHistoryDayKey, "IB", error));
    EXPECT_FALSE(writer->put(day("IBM", "01-05-1991", "1"), 7, error));
    EXPECT_EQ(writer->counts().added, 0u) << "nothing is counted before the commit";
    ASSERT_TRUE(writer->commit(error)) << error;

    std::vector<std::string> expected{"IBM 01-02-1991 10", "IBM 01-04-1991 12"};
    if (existing) expected.push_back("XONB 01-02-1991 5");
    EXPECT_EQ(historyRows("HISTORY.DAT"), expected) << (existing ? "existing" : "new");
    const WriteCounts counts = writer->counts();
    EXPECT_EQ(counts.added, existing ? 1u : 2u);
    EXPECT_EQ(counts.replaced, existing ? 2u : 1u);
    EXPECT_EQ(counts.removed, existing ? 2u : 0u);
  }
}

// The same puts twice leave the records as after once, and a writer
// dropped before its commit changes nothing.
TEST_P(RecordWriterTest, PuttingTheSameRecordsAgainChangesNothing) {
  const RecordLayout layout = positionsLayout();
  for (int run = 0; run < 2; ++run) {
    std::string error;
    auto writer = openRecordWriter("PORT.DAT", layout, error);
    ASSERT_TRUE(writer) << error;
    for (const std::string& record : positionsOf({"IBM", "GM", "IBM"}))
      ASSERT_TRUE(writer->put(record, kPositionSymbolKey, error)) << error;
    ASSERT_TRUE(writer->commit(error)) << error;
  }
  {
    std::string error;
    auto writer = openRecordWriter("PORT.DAT", layout, error);
    ASSERT_TRUE(writer->remove(kPositionSymbolKey, "GM     ", error)) << error;
  }
  Status status;
  EXPECT_EQ(recordCount("PORT.DAT", status), 2u);
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordWriterTest, ::testing::ValuesIn(testing::kEngines),
                         [](const auto& info) { return testing::engineName(info.param); });

}  // namespace
}  // namespace pf::recordmanager
