#include "recordmanager/sqlite_record_writer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "recordmanager/record_file.h"
#include "recordmanager/test_records.h"
#include "tests/test_util.h"

namespace pf::recordmanager {
namespace {

using testing::fileBytes;
using testing::makeRecord;
using testing::writeRecords;

std::vector<std::string> positionsOf(const std::vector<std::string>& symbols) {
  std::vector<std::string> records;
  for (const std::string& symbol : symbols)
    records.push_back(makeRecord(positionsLayout(), {symbol, "S"}));
  return records;
}

std::size_t recordCount(const std::string& path, Status& status) {
  std::unique_ptr<RecordFile> file = openRecordFile(path, status);
  if (!file) return 0;
  std::string record, key;
  std::size_t count = 0;
  for (status = file->getGreaterOrEqual(1, "", record, key); status == kOk;
       status = file->getNext(record, key)) {
    ++count;
  }
  return count;
}

// A process that dies in the middle of adding records to a positions
// file, after it has written some of them into the file (a small page
// cache makes SQLite write early).
void dieWhileAdding(const std::string& path) {
  pid_t child = fork();
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA cache_size = 1; BEGIN;"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
                 " INSERT INTO record SELECT i + 100, data, key0, key1 FROM n,"
                 " (SELECT * FROM record LIMIT 1)",
                 nullptr, nullptr, nullptr);
    _exit(0);  // no commit, no rollback
  }
  int status = 0;
  waitpid(child, &status, 0);
}

TEST(SqliteRecordWriterTest, AnAddingProcessThatDiesAddsNothing) {
  pf::testing::ScopedTempDir dir;
  writeRecords("PORT.DAT", positionsLayout(), positionsOf({"IBM", "GM"}));
  dieWhileAdding("PORT.DAT");
  ASSERT_TRUE(std::filesystem::exists("PORT.DAT-journal"))
      << "the child did not write into the file";

  // The programs only read, so they cannot undo the interrupted write.
  Status status;
  recordCount("PORT.DAT", status);
  EXPECT_EQ(status, kIoError);
  // The next writer undoes it first.
  writeRecords("PORT.DAT", positionsLayout(), positionsOf({"AAPL"}));
  EXPECT_EQ(recordCount("PORT.DAT", status), 3u);
  EXPECT_EQ(status, kEndOfFile);
}

TEST(SqliteRecordWriterTest, ANewFileAppearsOnlyOnCommit) {
  pf::testing::ScopedTempDir dir;
  std::string error;
  {
    auto writer = SqliteRecordWriter::open("NEW.DAT", positionsLayout(), error);
    ASSERT_TRUE(writer) << error;
    ASSERT_TRUE(writer->add(positionsOf({"IBM"})[0], error)) << error;
    EXPECT_FALSE(std::filesystem::exists("NEW.DAT"));
  }
  EXPECT_TRUE(std::filesystem::is_empty("."));  // dropped without commit: nothing left
  writeRecords("NEW.DAT", positionsLayout(), positionsOf({"IBM"}));
  Status status;
  EXPECT_EQ(recordCount("NEW.DAT", status), 1u);
}

}  // namespace
}  // namespace pf::recordmanager
