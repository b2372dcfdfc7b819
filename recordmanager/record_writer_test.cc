/*
 * Tests RecordWriter, the writing side of the record files, on each storage engine. The tests
 * cover put replacing records along a key, remove by whole leading key segments, the counts after
 * commit, putting the same records twice, a writer dropped before its commit, and stored() reading
 * under a key prefix, including a second writer that waits for the first to finish. Each test runs
 * in a temporary current directory, builds records with makeRecord and reads the file back through
 * historyRows or recordCount.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
  // Only PORT.DAT is made here; the history tests make their own HISTORY.DAT.
  void SetUp() override { makeEmptyRecordFile(GetParam(), "PORT.DAT"); }

  pf::testing::ScopedTempDir dir;  // the current directory
};

TEST_P(RecordWriterTest, PutReplacesAlongItsKeyAndRemoveTakesLeadingSegments) {
  const RecordLayout layout = historyLayout();
  auto day = [&](const char* symbol, const char* date, const char* price) {
    return makeRecord(layout, {symbol, date, price});
  };
  for (bool existing : {false, true}) {
    // A new directory for each pass, so the pass without stored records does not see the first
    // pass's file.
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
    // With stored records, this put replaces both stored IBM 01-02-1991 records (prices 1 and 2);
    // on the new file it is added.
    ASSERT_TRUE(writer->put(day("IBM", "01-02-1991", "10"), kHistoryDayKey, error)) << error;
    ASSERT_TRUE(writer->put(day("IBM", "01-04-1991", "11"), kHistoryDayKey, error)) << error;
    // This put replaces the record put just before it, which is not yet committed. On the new file
    // that gives 2 added and 1 replaced.
    ASSERT_TRUE(writer->put(day("IBM", "01-04-1991", "12"), kHistoryDayKey, error)) << error;
    // "XON    " is the whole 7-byte symbol segment, so XONB's record stays.
    ASSERT_TRUE(writer->remove(kHistoryDayKey, "XON    ", error)) << error;
    ASSERT_TRUE(writer->remove(kHistoryDayKey, "IBM    01-03-1991", error)) << error;
    ASSERT_TRUE(writer->remove(kHistoryDayKey, "NONE   ", error)) << error;
    // "IB" is not the width of a whole segment, so remove refuses it.
    EXPECT_FALSE(writer->remove(kHistoryDayKey, "IB", error));
    EXPECT_FALSE(writer->put(day("IBM", "01-05-1991", "1"), 7, error));
    EXPECT_EQ(writer->counts().added, 0u) << "nothing is counted before the commit";
    ASSERT_TRUE(writer->commit(error)) << error;

    std::vector<std::string> expected{"IBM 01-02-1991 10", "IBM 01-04-1991 12"};
    if (existing) expected.push_back("XONB 01-02-1991 5");
    EXPECT_EQ(historyRows("HISTORY.DAT"), expected) << (existing ? "existing" : "new");
    const WriteCounts counts = writer->counts();
    // With stored records, the counts trace as follows. The first put replaced, the second was
    // added and the third replaced, giving 1 added and 2 replaced. XON and IBM 01-03-1991 lost one
    // record each, giving 2 removed.
    EXPECT_EQ(counts.added, existing ? 1u : 2u);
    EXPECT_EQ(counts.replaced, existing ? 2u : 1u);
    EXPECT_EQ(counts.removed, existing ? 2u : 0u);
  }
}

// The same puts twice leave the records as after once, and a writer
// dropped before its commit changes nothing.
TEST_P(RecordWriterTest, PuttingTheSameRecordsAgainChangesNothing) {
  const RecordLayout layout = positionsLayout();
  // Each run puts IBM twice and GM once, so one IBM and one GM remain after either run.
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
    // This writer goes out of scope without a commit, so GM is not removed.
    ASSERT_TRUE(writer->remove(kPositionSymbolKey, "GM     ", error)) << error;
  }
  Status status;
  // The two records are IBM and GM.
  EXPECT_EQ(recordCount("PORT.DAT", status), 2u);
}

// stored() reads the records under a key's leading segments as the file
// holds them: in key order, equal keys as added, no more than asked; and
// a writer that waited for the file sees what the one before committed.
TEST_P(RecordWriterTest, StoredReadsALeadingKeyAsLastCommitted) {
  const RecordLayout layout = historyLayout();
  auto day = [&](const char* date, const char* price, const char* symbol = "IBM") {
    return makeRecord(layout, {symbol, date, price});
  };
  makeEmptyRecordFile(GetParam(), "HISTORY.DAT");
  ASSERT_FALSE(HasFatalFailure());
  std::string error;
  // Starts with an entry, so the check below shows stored() replaces the vector's contents rather
  // than adding to them.
  std::vector<std::string> records{"left from before"};
  {
    // A file or table the writer makes holds nothing yet.
    auto writer = openRecordWriter("HISTORY.DAT", layout, error);
    ASSERT_TRUE(writer) << error;
    ASSERT_TRUE(writer->stored(kHistoryDayKey, "IBM    ", 5, records, error)) << error;
    EXPECT_TRUE(records.empty());
  }
  writeRecords("HISTORY.DAT", layout,
               {day("01-03-1991", "3"), day("01-02-1991", "1"), day("01-02-1991", "2"),
                day("01-02-1991", "4", "IBMX")});
  struct Case {
    std::string key;
    std::size_t most;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"IBM    ", 5, {day("01-02-1991", "1"), day("01-02-1991", "2"), day("01-03-1991", "3")}},
      {"IBM    01-02-1991", 5, {day("01-02-1991", "1"), day("01-02-1991", "2")}},
      {"IBM    01-02-1991", 1, {day("01-02-1991", "1")}},
      {"IBM    01-04-1991", 5, {}},
  };
  auto writer = openRecordWriter("HISTORY.DAT", layout, error);
  ASSERT_TRUE(writer) << error;
  for (const Case& c : cases) {
    ASSERT_TRUE(writer->stored(kHistoryDayKey, c.key, c.most, records, error)) << error;
    EXPECT_EQ(records, c.expected) << c.key << " " << c.most;
  }
  EXPECT_FALSE(writer->stored(kHistoryDayKey, "IB", 5, records, error));
  EXPECT_NE(error.find("not whole leading segments"), std::string::npos) << error;
  EXPECT_FALSE(writer->stored(7, "IBM    ", 5, records, error));

  // This put stays with the first writer until its commit, replacing both stored 01-02-1991
  // records.
  ASSERT_TRUE(writer->put(day("01-02-1991", "9"), kHistoryDayKey, error)) << error;
  std::string waitedError;
  bool read = false;
  std::thread waiting([&] {
    // The header says a writer holds the file from its opening to its end, so this stored() reads
    // only after the first writer commits and is reset.
    auto next = openRecordWriter("HISTORY.DAT", layout, waitedError);
    read = next && next->stored(kHistoryDayKey, "IBM    01-02-1991", 5, records, waitedError);
  });
  // The second writer waits for the file meanwhile.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(writer->commit(error)) << error;
  writer.reset();
  waiting.join();
  EXPECT_TRUE(read) << waitedError;
  // The waiting writer sees the committed state: price 9 alone in place of prices 1 and 2.
  EXPECT_EQ(records, std::vector<std::string>{day("01-02-1991", "9")});
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordWriterTest, ::testing::ValuesIn(testing::kEngines),
                         [](const auto& info) { return testing::engineName(info.param); });

}  // namespace
}  // namespace pf::recordmanager
