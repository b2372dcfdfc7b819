/*
 * Tests the read-only SQLite record file against good, damaged, replaced and concurrently written
 * files. Helpers build runs of history records for one symbol, list the names in a directory and
 * read every record along a key until a status other than kOk. A fixture writes a good file and,
 * per case, damages a copy of it by SQL or by bytes. The tests check that reading leaves the
 * file's bytes and the directory as they were, that long runs come back whole and in written
 * order, that damage gives kNotRecordFile or kIoError rather than a crash or out-of-order records,
 * and how reads behave when another writer adds to the file, locks it or replaces it.
 */
#include "recordmanager/sqlite_record_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "recordmanager/open_record_file.h"
#include "recordmanager/sqlite_record_writer.h"
#include "recordmanager/test_records.h"
#include "tests/test_util.h"

namespace pf::recordmanager {
namespace {

using testing::fileBytes;
using testing::makeRecord;
using testing::writeRecords;

// Only the names directly in `directory`; comparing the sets before and after an open shows any
// side file (journal, -wal or -shm) that opening or reading made.
std::set<std::string> namesIn(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Every record has the same symbol and date and differs only in the amount, so along key 0 or 2
// the records form one run of equal first segments whose order can only be the order they were
// written.
std::vector<std::string> historyOf(const std::string& symbol, int count) {
  std::vector<std::string> records;
  for (int i = 0; i < count; ++i) {
    std::string amount = std::to_string(i);
    records.push_back(
        makeRecord(historyLayout(), {symbol, "01-01-1990", "1", "", "", "", "", amount}));
  }
  return records;
}

// Reads every record along `keyNumber`; returns them and the last status.
// Gives up with kInvalidPositioning on a file read round in circles.
std::vector<std::string> readAll(RecordFile& file, int keyNumber, Status& last) {
  std::vector<std::string> records;
  std::string_view record, key;
  // `last` takes the status of the positioning call, then of each getNext; a completed read ends
  // with kEndOfFile.
  for (last = file.getGreaterOrEqual(keyNumber, "", record, key); last == kOk;
       last = file.getNext(record, key)) {
    records.emplace_back(record);
    if (records.size() > 100000) {
      last = kInvalidPositioning;
      break;
    }
  }
  return records;
}

TEST(SqliteRecordFileTest, ReadingChangesNoByteAndCreatesNothing) {
  pf::testing::ScopedTempDir dir;
  writeRecords("HISTORY.DAT", historyLayout(), historyOf("IBM", 50));
  const std::string before = fileBytes("HISTORY.DAT");
  // Taken before the open, so any file SQLite creates beside HISTORY.DAT shows up as an extra
  // name.
  const std::set<std::string> names = namesIn(".");
  {
    Status status;
    std::unique_ptr<RecordFile> file = openRecordFile("HISTORY.DAT", status);
    ASSERT_EQ(status, kOk);
    Status last;
    EXPECT_EQ(readAll(*file, 2, last).size(), 50u);
    // Opening a missing name must fail with kFileNotFound and, checked below, must not create it.
    EXPECT_EQ(openRecordFile("MISSING.DAT", status), nullptr);
    EXPECT_EQ(status, kFileNotFound);
  }
  // Checked after the block's closing brace has destroyed the open file.
  EXPECT_EQ(fileBytes("HISTORY.DAT"), before);
  EXPECT_EQ(namesIn("."), names);
}

TEST(SqliteRecordFileTest, LongRunsOfEqualKeysCrossReadBatchesWholeAndInOrder) {
  pf::testing::ScopedTempDir dir;
  // The 3000 records exceed the 1024-record batch limit, but a batch only ends where the first
  // segment changes, so the batch grows to hold the whole run.
  const std::vector<std::string> records = historyOf("IBM", 3000);
  writeRecords("HISTORY.DAT", historyLayout(), records);
  Status status;
  std::unique_ptr<RecordFile> file = openRecordFile("HISTORY.DAT", status);
  ASSERT_EQ(status, kOk);
  Status last;
  // Comparing the vectors checks both the count and the written order of the equal keys.
  EXPECT_EQ(readAll(*file, 0, last), records);  // key 0 is the symbol alone
  EXPECT_EQ(last, kEndOfFile);
}

TEST(SqliteRecordFileTest, ARunTooLongToHoldIsReadWholeAndInOrder) {
  pf::testing::ScopedTempDir dir;
  // More than a batch holds (8 MB) of one symbol, and one after it.
  const std::size_t longRun = (8u << 20) / historyLayout().recordLength() + 5000;
  std::vector<std::string> records = historyOf("IBM", static_cast<int>(longRun));
  // A second symbol after the run checks that the read held open past runLimit goes on into the
  // next run.
  records.push_back(historyOf("XOM", 1)[0]);
  writeRecords("HISTORY.DAT", historyLayout(), records);
  Status status;
  std::unique_ptr<RecordFile> file = openRecordFile("HISTORY.DAT", status);
  ASSERT_EQ(status, kOk);
  std::string_view record, key;
  std::size_t count = 0;
  bool inOrder = true;
  // Stopping once `count` passes longRun keeps `records[count]` in range and ends a read that goes
  // round in circles.
  for (status = file->getGreaterOrEqual(0, "", record, key); status == kOk && count <= longRun;
       status = file->getNext(record, key)) {
    inOrder = inOrder && record == records[count];
    ++count;
  }
  EXPECT_EQ(status, kEndOfFile);
  EXPECT_EQ(count, longRun + 1);
  EXPECT_TRUE(inOrder);
}

// Damages a copy of a good file with SQL or by bytes and opens it.
class DamagedFileTest : public ::testing::Test {
 protected:
  // Each test starts from 2000 IBM records in GOOD.DAT and damages copies of it, never GOOD.DAT
  // itself.
  void SetUp() override { writeRecords("GOOD.DAT", historyLayout(), historyOf("IBM", 2000)); }

  // A clean read to kEndOfFile becomes kOk; a failed open returns the open's status, so both
  // places a fault can be found report alike.
  Status openAndReadAll(const std::string& path) {
    Status status;
    std::unique_ptr<RecordFile> file = openRecordFile(path, status);
    if (!file) return status;
    Status last;
    readAll(*file, 2, last);
    return last == kEndOfFile ? kOk : last;
  }
  void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // The copy is made fresh for each change, so every case damages the good file by one change
  // alone.
  std::string alteredBySql(const std::string& sql) {
    std::filesystem::copy_file("GOOD.DAT", "BAD.DAT",
                               std::filesystem::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    sqlite3_open("BAD.DAT", &db);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    return "BAD.DAT";
  }

  pf::testing::ScopedTempDir dir;
};

TEST_F(DamagedFileTest, ForeignOrBrokenLayoutIsNotARecordFile) {
  // Each change makes the layout tables, schema or names disagree with the record-file format,
  // which the open is expected to refuse rather than read.
  const char* changes[] = {
      "PRAGMA application_id = 0",
      "PRAGMA user_version = 7",
      "UPDATE layout SET record_length = 62",
      "UPDATE key_segment SET start = 60 WHERE key_number = 2 AND segment = 1",
      "UPDATE key_segment SET type = 'float'",
      "UPDATE field SET width = 'wide' WHERE position = 0",
      "INSERT INTO layout VALUES('HistoryRecord', 63, 2)",
      "UPDATE key_segment SET length = 8 WHERE key_number = 0 AND segment = 0",
      "DROP TABLE key_segment",
      "ALTER TABLE record RENAME COLUMN key0 TO other",
      // Names reach messages and listings: escape sequences, commas,
      // line ends and long names are no names of ours.
      "UPDATE field SET name = 'sym' || char(27) || '[2J' WHERE position = 0",
      "UPDATE field SET name = 'a,b' || char(10) || 'c' WHERE position = 1",
      "UPDATE field SET name = printf('%.33c', 'x') WHERE position = 2",
      "UPDATE layout SET record_type = char(27) || ']0;x' || char(7)",
  };
  for (const char* change : changes) {
    SCOPED_TRACE(change);
    EXPECT_EQ(openAndReadAll(alteredBySql(change)), kNotRecordFile);
  }
}

TEST_F(DamagedFileTest, DamagedBytesGiveAStatusNotACrash) {
  const std::string good = fileBytes("GOOD.DAT");
  std::string scrambled = good;
  // Every seventh byte from offset 4096 on is flipped, leaving the 100-byte SQLite header at the
  // start of the file intact.
  for (std::size_t i = 4096; i < scrambled.size(); i += 7)
    scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5a);
  writeBytes("SCRAMBLED.DAT", scrambled);
  writeBytes("HALF.DAT", good.substr(0, good.size() / 2));
  // Only the SQLite header, with none of the pages it describes.
  writeBytes("HEADER.DAT", good.substr(0, 100));
  for (const char* path : {"SCRAMBLED.DAT", "HALF.DAT", "HEADER.DAT"}) {
    SCOPED_TRACE(path);
    Status status = openAndReadAll(path);
    // Either status passes: the damage may be found at the open or only when a page is read.
    EXPECT_TRUE(status == kNotRecordFile || status == kIoError) << status;
  }
}

TEST_F(DamagedFileTest, StoredKeysThatDisagreeWithTheRecordsEndTheReadingWithAStatus) {
  // Every stored key says IBM, while the records' symbols fall as the ids
  // rise: reading on from the records' keys would go round in circles.
  const std::string bad =
      alteredBySql("UPDATE record SET data = printf('%07d', 100000 - id) || substr(data, 8)");
  // kIoError must come from the record checks; a read that went round in circles would end in
  // readAll's cap with kInvalidPositioning instead.
  EXPECT_EQ(openAndReadAll(bad), kIoError);
}

TEST_F(DamagedFileTest, ARecordThatDisagreesWithItsStoredKeyIsStatusTwo) {
  // One record in the middle of the run: the ones before it are read, it
  // is not, and reading it gives status 2 however the run reaches it.
  struct Case {
    const char* change;
    // Records handed out before kIoError: row 1000 is the 1000th of the run, so 999 come first;
    // the changed stored key in the last case sorts the row before all the others, so none does.
    std::size_t readBefore;
  } cases[] = {
      {"UPDATE record SET data = substr(data, 1, 62) WHERE id = 1000", 999},
      {"UPDATE record SET data = data || 'x' WHERE id = 1000", 999},
      {"UPDATE record SET data = 'IBX' || substr(data, 4) WHERE id = 1000", 999},
      {"UPDATE record SET data = substr(data, 1, 7) || '02' || substr(data, 10) WHERE id = 1000",
       999},
      // The stored key moves the record to the front.
      {"UPDATE record SET key0 = CAST('IBL    19900101' AS BLOB) WHERE id = 1000", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Status status;
    std::unique_ptr<RecordFile> file = openRecordFile(alteredBySql(c.change), status);
    ASSERT_TRUE(file);
    Status last;
    // The sound records read ahead before the damaged one are handed out first; afterBatch_ then
    // gives kIoError.
    EXPECT_EQ(readAll(*file, 2, last).size(), c.readBefore);
    EXPECT_EQ(last, kIoError);
  }
}

TEST_F(DamagedFileTest, FlippedBytesNeverListRecordsOutOfKeyOrder) {
  std::vector<std::string> records;
  for (int i = 0; i < 300; ++i) {
    char date[11];
    // Month, day and year cycle at different rates and every third record is GM, giving two runs
    // with many distinct keys in which a flipped byte can break the order.
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", 1 + i % 12, 1 + i % 28, 1990 + i % 7);
    records.push_back(makeRecord(historyLayout(), {i % 3 ? "IBM" : "GM", date, "1"}));
  }
  writeRecords("SMALL.DAT", historyLayout(), records);
  const std::string good = fileBytes("SMALL.DAT");
  const RecordLayout layout = historyLayout();
  const KeyDefinition& key = *layout.key(2);
  int refused = 0;
  // One byte in every 211 past the first 4096 is flipped, each time into a fresh copy of the good
  // file.
  for (std::size_t at = 4096; at < good.size(); at += 211) {
    std::string flipped = good;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x24);
    writeBytes("FLIPPED.DAT", flipped);
    Status status;
    std::unique_ptr<RecordFile> file = openRecordFile("FLIPPED.DAT", status);
    Status last = status;
    std::vector<std::string> listed;
    if (file) listed = readAll(*file, 2, last);
    // Any ending but kEndOfFile is a refusal; only a read that completed is checked for order.
    if (last != kEndOfFile) {
      ++refused;
      continue;
    }
    std::string before, now;
    for (const std::string& record : listed) {
      extractKey(key, record, now);
      // Each listed record's key is derived again from its bytes in sort form, so the string
      // comparison below checks the order the table claims to keep.
      now = encodeKey(key, now);
      ASSERT_LE(before, now) << "flipped byte " << at;
      before = now;
    }
  }
  // At least one flip must have been caught, so the loop does not pass merely by never finding
  // damage.
  EXPECT_GT(refused, 0);
}

TEST(SqliteRecordFileTest, ARunSeesTheFileAsAtItsPositioningCallTheNextRunSeesAnImport) {
  pf::testing::ScopedTempDir dir;
  writeRecords("HISTORY.DAT", historyLayout(), historyOf("IBM", 50));
  Status status;
  std::unique_ptr<RecordFile> file = openRecordFile("HISTORY.DAT", status);
  ASSERT_EQ(status, kOk);
  std::string_view record, key;
  // All 50 IBM rows share the first segment, so this positioning call reads the whole run into its
  // first batch before the writes below.
  ASSERT_EQ(file->getGreaterOrEqual(2, "IBM", record, key), kOk);
  // Added in the middle of the run, behind its place and ahead of it.
  writeRecords("HISTORY.DAT", historyLayout(), historyOf("IBM", 40));
  writeRecords("HISTORY.DAT", historyLayout(), historyOf("AAA", 1));
  int count = 1;
  Status last;
  while ((last = file->getNext(record, key)) == kOk) ++count;
  EXPECT_EQ(last, kEndOfFile);
  // 49 more come from the batch read before the writes; the next fetch skips the IBM rows added
  // since and finds nothing after them, as AAA sorts before the place.
  EXPECT_EQ(count, 50);

  ASSERT_EQ(file->getGreaterOrEqual(2, "", record, key), kOk);
  EXPECT_EQ(key.substr(0, 3), "AAA");
  for (count = 1; (last = file->getNext(record, key)) == kOk;) ++count;
  // A new positioning call sees the file after the writes: 1 AAA record and 50 + 40 IBM records.
  EXPECT_EQ(count, 91);
}

TEST(SqliteRecordFileTest, AProgramWritingInPlaceMakesAReadWaitThenReportInUse) {
  pf::testing::ScopedTempDir dir;
  writeRecords("HISTORY.DAT", historyLayout(), historyOf("IBM", 3));
  Status status;
  std::unique_ptr<RecordFile> file = openRecordFile("HISTORY.DAT", status);
  ASSERT_EQ(status, kOk);
  std::string_view record, key;
  ASSERT_EQ(file->getGreaterOrEqual(2, "IBM", record, key), kOk);

  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open("HISTORY.DAT", &writer), SQLITE_OK);
  // The exclusive lock keeps the reader out; its read waits kBusyWaitMilliseconds and then reports
  // kFileInUse.
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(file->getGreaterOrEqual(2, "IBM", record, key), kFileInUse);
  sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
  EXPECT_EQ(file->getGreaterOrEqual(2, "IBM", record, key), kOk);
}

TEST(SqliteRecordFileTest, AReplacementThatIsDamagedIsReportedNotTakenForNoRecords) {
  pf::testing::ScopedTempDir dir;
  writeRecords("HISTORY.DAT", historyLayout(), historyOf("IBM", 3));
  Status status;
  std::unique_ptr<RecordFile> file = openRecordFile("HISTORY.DAT", status);
  ASSERT_EQ(status, kOk);
  // A record file of another layout, put under the name below, must not be taken for the history
  // file.
  writeRecords("PORT.DAT", positionsLayout(), {makeRecord(positionsLayout(), {"IBM", "S"})});
  std::string_view record, key;
  for (const std::string& replacement : {fileBytes("PORT.DAT"), std::string()}) {
    SCOPED_TRACE(replacement.size());
    std::ofstream("NEXT.DAT", std::ios::binary) << replacement;
    // The rename gives the name another file, so the next positioning call reopens; the positions
    // layout and the empty file both end in kIoError.
    std::filesystem::rename("NEXT.DAT", "HISTORY.DAT");
    EXPECT_EQ(file->getGreaterOrEqual(2, "IBM", record, key), kIoError);
  }
  // A name that leads nowhere leaves the open file readable.
  std::filesystem::remove("HISTORY.DAT");
  // With no file at the name, followReplacement keeps the original file open, its layout and
  // records unchanged by the failed switches.
  EXPECT_EQ(file->getGreaterOrEqual(2, "", record, key), kOk);
}

}  // namespace
}  // namespace pf::recordmanager
