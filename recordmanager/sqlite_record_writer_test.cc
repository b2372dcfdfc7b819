#include "recordmanager/sqlite_record_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "recordmanager/open_record_file.h"
#include "recordmanager/sqlite_record_file.h"
#include "recordmanager/test_records.h"
#include "tests/test_util.h"

namespace pf::recordmanager {
namespace {

using testing::dieInTheLog;
using testing::fileBytes;
using testing::historyRows;
using testing::makeRecord;
using testing::positionsOf;
using testing::recordCount;
using testing::writeRecords;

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

// Output of the system's sqlite3 tool run on `path`, or "" without it.
std::string sqlite3Says(const std::string& path, const std::string& sql) {
  std::string command = "sqlite3 -readonly '" + path + "' \"" + sql + "\" 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  if (pipe) ::pclose(pipe);
  return output;
}

bool haveSqlite3() { return std::system("command -v sqlite3 >/dev/null 2>&1") == 0; }

TEST(SqliteRecordWriterTest, TwoWritersOfOneNewFileTakeTurnsAndBothKeepTheirRecords) {
  pf::testing::ScopedTempDir dir;
  // The second writer, in another process started before the first
  // writer opened anything (SQLite's state must not cross a fork), waits
  // for the first.
  int started[2];
  ASSERT_EQ(::pipe(started), 0);
  pid_t child = fork();
  if (child == 0) {
    ::close(started[1]);
    char go = 0;
    if (::read(started[0], &go, 1) != 1) _exit(2);
    std::string childError;
    auto second = SqliteRecordWriter::open("PORT.DAT", positionsLayout(), childError);
    bool done =
        second && second->add(positionsOf({"GM"})[0], childError) && second->commit(childError);
    _exit(done ? 0 : 1);
  }
  std::string error;
  auto first = SqliteRecordWriter::open("PORT.DAT", positionsLayout(), error);
  ASSERT_TRUE(first) << error;
  ASSERT_TRUE(first->add(positionsOf({"IBM"})[0], error));
  ASSERT_EQ(::write(started[1], "g", 1), 1);
  ::close(started[0]);
  ::close(started[1]);
  ::usleep(200 * 1000);
  EXPECT_FALSE(std::filesystem::exists("PORT.DAT"));
  ASSERT_TRUE(first->commit(error)) << error;
  first.reset();
  int childStatus = 0;
  waitpid(child, &childStatus, 0);
  EXPECT_EQ(childStatus, 0);
  Status status;
  EXPECT_EQ(recordCount("PORT.DAT", status), 2u);
  EXPECT_EQ(status, kEndOfFile);
}

TEST(SqliteRecordWriterTest, AFileMadeMeanwhileByAnotherProgramIsNeverReplaced) {
  pf::testing::ScopedTempDir dir;
  std::string error;
  auto writer = SqliteRecordWriter::open("PORT.DAT", positionsLayout(), error);
  ASSERT_TRUE(writer) << error;
  ASSERT_TRUE(writer->add(positionsOf({"IBM"})[0], error));
  std::ofstream("PORT.DAT") << "theirs";
  EXPECT_FALSE(writer->commit(error));
  EXPECT_NE(error.find("\"PORT.DAT\" was created by another program meanwhile"), std::string::npos)
      << error;
  writer.reset();
  EXPECT_EQ(fileBytes("PORT.DAT"), "theirs");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

std::set<std::string> namesHere() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.insert(entry.path().filename().string());
  return names;
}

// Runs a writer of `path` that is killed after adding a record, leaving
// its temporary file.
void killWriterOf(const std::string& path) {
  pid_t child = fork();
  if (child == 0) {
    std::string error;
    auto writer = SqliteRecordWriter::open(path, positionsLayout(), error);
    _exit(writer && writer->add(positionsOf({"IBM"})[0], error) ? 0 : 1);  // no destructor
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);
}

TEST(SqliteRecordWriterTest, LeftoversOfAKilledWriterAreRemovedByTheNext) {
  pf::testing::ScopedTempDir dir;
  killWriterOf("PORT.DAT");
  killWriterOf("HISTORY.DAT");
  // Each leaves its temporary file and SQLite's journal beside it.
  const std::set<std::string> left = namesHere();
  ASSERT_EQ(left.size(), 4u) << ::testing::PrintToString(left);
  const std::string history = *left.begin(), port = *std::next(left.begin(), 2);
  ASSERT_TRUE(port.starts_with("PORT.DAT.import-")) << port;
  ASSERT_TRUE(left.contains(history + "-journal") && left.contains(port + "-journal"));
  // A user's own files that only look like temporary files stay: the
  // old pattern, and the new one with a wrong check.
  const std::set<std::string> users = {"PORT.DAT.new-backup", "PORT.DAT.new-abc123",
                                       port.substr(0, port.size() - 1) + "x",
                                       "PORT.DAT.import-0123456789abcdef-00000000"};
  for (const std::string& name : users) std::ofstream(name) << "mine";
  writeRecords("PORT.DAT", positionsLayout(), positionsOf({"IBM"}));
  std::set<std::string> expected = users;
  expected.insert({"PORT.DAT", history, history + "-journal"});
  EXPECT_EQ(namesHere(), expected);
  for (const std::string& name : users) EXPECT_EQ(fileBytes(name), "mine") << name;
}

// A new file only: anything at the name, a link to a file or a link to
// nothing, is refused and left as it was; nothing is made.
TEST(SqliteRecordWriterTest, ANewFileOnlyRefusesAnythingAtTheName) {
  pf::testing::ScopedTempDir dir;
  dir.writeFile("victim", "keep");
  std::filesystem::create_symlink("victim", "LINK.DAT");
  std::filesystem::create_symlink("missing", "DANGLING.DAT");
  dir.writeFile("FILE.DAT", "theirs");
  for (const char* name : {"LINK.DAT", "DANGLING.DAT", "FILE.DAT"}) {
    std::string error;
    EXPECT_FALSE(SqliteRecordWriter::open(name, positionsLayout(), error,
                                          SqliteRecordWriter::Target::kNewFileOnly));
    EXPECT_EQ(error, "\"" + std::string(name) + "\" already exists");
  }
  EXPECT_EQ(fileBytes("victim"), "keep");
  EXPECT_EQ(fileBytes("FILE.DAT"), "theirs");
  EXPECT_FALSE(std::filesystem::exists("missing"));
  EXPECT_EQ(namesHere().size(), 4u);
  std::string error;
  auto writer = SqliteRecordWriter::open("NEW.DAT", positionsLayout(), error,
                                         SqliteRecordWriter::Target::kNewFileOnly);
  ASSERT_TRUE(writer) << error;
  ASSERT_TRUE(writer->add(positionsOf({"IBM"})[0], error) && writer->commit(error)) << error;
  Status status;
  EXPECT_EQ(recordCount("NEW.DAT", status), 1u);
}

TEST(SqliteRecordWriterTest, AddingKeepsTheFilesPermissionsAndALinkToIt) {
  pf::testing::ScopedTempDir dir;
  std::filesystem::create_directory("data");
  writeRecords("data/PORT.DAT", positionsLayout(), positionsOf({"IBM"}));
  ::chmod("data/PORT.DAT", 0640);
  std::filesystem::create_symlink("data/PORT.DAT", "PORT.DAT");
  writeRecords("PORT.DAT", positionsLayout(), positionsOf({"GM"}));
  EXPECT_TRUE(std::filesystem::is_symlink("PORT.DAT"));
  struct stat info;
  ASSERT_EQ(::stat("data/PORT.DAT", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  Status status;
  EXPECT_EQ(recordCount("data/PORT.DAT", status), 2u);

  std::filesystem::create_symlink("data/NONE/HISTORY.DAT", "HISTORY.DAT");
  std::string error;
  EXPECT_FALSE(SqliteRecordWriter::open("HISTORY.DAT", historyLayout(), error));
  EXPECT_EQ(error, "\"HISTORY.DAT\" is a symbolic link to a file that does not exist");
}

TEST(SqliteRecordWriterTest, SqliteToolsFindTheFileSoundAndShowTheRecordsAsColumns) {
  if (!haveSqlite3()) GTEST_SKIP() << "sqlite3 is not installed";
  pf::testing::ScopedTempDir dir;
  writeRecords("PORT.DAT", positionsLayout(), positionsOf({"IBM"}));
  writeRecords(
      "HISTORY.DAT", historyLayout(),
      {makeRecord(historyLayout(), {"IBM", "03-15-1989", "12 3/8", "", "", "", "", "1500"})});
  EXPECT_EQ(sqlite3Says("PORT.DAT", "PRAGMA integrity_check"), "ok\n");
  EXPECT_EQ(sqlite3Says("HISTORY.DAT", "PRAGMA integrity_check"), "ok\n");
  EXPECT_EQ(sqlite3Says("PORT.DAT", "SELECT * FROM positions"), "IBM|S||\n");
  EXPECT_EQ(sqlite3Says("HISTORY.DAT", "SELECT symbol, date, quoteA, amount FROM history"),
            "IBM|03-15-1989|12 3/8|1500\n");
}

TEST(SqliteRecordWriterTest, AFileOfTheEarlierFormIsReadAndGetsTheViewOnItsNextImport) {
  if (!haveSqlite3()) GTEST_SKIP() << "sqlite3 is not installed";
  pf::testing::ScopedTempDir dir;
  // The earlier form: NOT NULL columns, no view.
  sqlite3* db = nullptr;
  sqlite3_open("PORT.DAT", &db);
  const std::string header =
      "PRAGMA application_id = " + std::to_string(kApplicationId) + "; PRAGMA user_version = 1;";
  ASSERT_EQ(sqlite3_exec(
                db,
                (header + "CREATE TABLE layout(record_type TEXT NOT NULL, record_length INTEGER "
                          "NOT NULL, listing_key INTEGER NOT NULL);"
                          "CREATE TABLE field(position INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                          " width INTEGER NOT NULL, type TEXT NOT NULL);"
                          "CREATE TABLE key_segment(key_number INTEGER NOT NULL, segment INTEGER "
                          "NOT NULL, start INTEGER NOT NULL, length INTEGER NOT NULL, type TEXT "
                          "NOT NULL, PRIMARY KEY(key_number, segment)) WITHOUT ROWID;"
                          "CREATE TABLE record(id INTEGER NOT NULL, data BLOB NOT NULL, key0 BLOB "
                          "NOT NULL, key1 BLOB NOT NULL, PRIMARY KEY(key1, id)) WITHOUT ROWID;"
                          "CREATE INDEX record_key0 ON record(key0, id);"
                          "INSERT INTO layout VALUES('PositionRecord', 60, 1);"
                          "INSERT INTO field VALUES(0, 'symbol', 7, 'text'), (1, 'kind', 1, "
                          "'text'), (2, 'longText', 40, 'text'), (3, 'shortText', 12, 'text');"
                          "INSERT INTO key_segment VALUES(0, 0, 0, 7, 'text'), (1, 0, 7, 1, "
                          "'text'), (1, 1, 0, 7, 'text');")
                    .c_str(),
                nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
  writeRecords("PORT.DAT", positionsLayout(), positionsOf({"IBM", "GM"}));
  Status status;
  EXPECT_EQ(recordCount("PORT.DAT", status), 2u);
  EXPECT_EQ(sqlite3Says("PORT.DAT", "SELECT symbol FROM positions"), "GM\nIBM\n");
}

TEST(SqliteRecordWriterTest, AFileInADirectoryTheReaderCannotWriteIsRead) {
  pf::testing::ScopedTempDir dir;
  std::filesystem::create_directory("media");
  writeRecords("media/PORT.DAT", positionsLayout(), positionsOf({"IBM", "GM"}));
  writeRecords("media/WAL.DAT", positionsLayout(), positionsOf({"IBM"}));
  sqlite3* db = nullptr;
  sqlite3_open("media/WAL.DAT", &db);
  sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ::chmod("media/PORT.DAT", 0444);
  ::chmod("media", 0555);
  ::chmod(".", 0755);
  // Root may write anywhere: read as nobody, who may not.
  pid_t child = fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(3);
    if (::access("media", W_OK) == 0) _exit(4);
    Status status;
    std::size_t count = recordCount(std::filesystem::absolute("media/PORT.DAT"), status);
    if (count != 2 || status != kEndOfFile) _exit(1);
    // SQLite cannot read a file in write-ahead-log mode there: said so.
    std::string problem;
    auto wal = SqliteRecordFile::open(std::filesystem::absolute("media/WAL.DAT"), status, &problem);
    _exit(!wal && status == kIoError && problem.find("write-ahead-log") != std::string::npos ? 0
                                                                                             : 2);
  }
  int childStatus = 0;
  waitpid(child, &childStatus, 0);
  ::chmod("media", 0755);
  EXPECT_TRUE(WIFEXITED(childStatus));
  EXPECT_EQ(WEXITSTATUS(childStatus), 0);
  // The next import turns the file back to the rollback journal.
  writeRecords("media/WAL.DAT", positionsLayout(), positionsOf({"GM"}));
  EXPECT_EQ(fileBytes("media/WAL.DAT")[18], 1);
}

TEST(SqliteRecordWriterTest, ReadersGoOnDuringAnImportAndTheFileAtRestIsWholeAndPlain) {
  pf::testing::ScopedTempDir dir;
  writeRecords("PORT.DAT", positionsLayout(), positionsOf({"IBM", "GM"}));
  Status status;
  std::unique_ptr<RecordFile> reader = openRecordFile("PORT.DAT", status);
  ASSERT_EQ(status, kOk);
  std::string error;
  std::string_view record, key;
  auto countRead = [&] {
    std::size_t count = 0;
    for (status = reader->getGreaterOrEqual(1, "", record, key); status == kOk;
         status = reader->getNext(record, key)) {
      ++count;
    }
    return count;
  };
  {
    auto writer = SqliteRecordWriter::open("PORT.DAT", positionsLayout(), error);
    ASSERT_TRUE(writer) << error;
    for (const std::string& added : positionsOf({"AAPL", "XOM", "KO"}))
      ASSERT_TRUE(writer->add(added, error)) << error;
    // The records before the import, at once, while it goes on.
    EXPECT_EQ(countRead(), 2u);
    EXPECT_EQ(status, kEndOfFile);
    ASSERT_TRUE(writer->commit(error)) << error;
    EXPECT_EQ(countRead(), 5u);
  }
  // At rest the file alone holds every record, in rollback-journal mode,
  // even though a reader that read it during the import is still open.
  EXPECT_EQ(countRead(), 5u);
  EXPECT_EQ(namesHere(), std::set<std::string>{"PORT.DAT"});
  EXPECT_EQ(fileBytes("PORT.DAT")[18], 1);
}

TEST(SqliteRecordWriterTest, TheNextImportSettlesWhatAWriterKilledInTheLogLeft) {
  for (bool committed : {false, true}) {
    SCOPED_TRACE(committed ? "killed after its commit" : "killed before its commit");
    pf::testing::ScopedTempDir dir;
    writeRecords("PORT.DAT", positionsLayout(), positionsOf({"IBM", "GM"}));
    dieInTheLog("PORT.DAT", committed);
    ASSERT_TRUE(std::filesystem::exists("PORT.DAT-wal"));
    Status status;
    EXPECT_EQ(recordCount("PORT.DAT", status), committed ? 3u : 2u);
    EXPECT_EQ(status, kEndOfFile);
    writeRecords("PORT.DAT", positionsLayout(), positionsOf({"AAPL"}));
    EXPECT_EQ(recordCount("PORT.DAT", status), committed ? 4u : 3u);
    EXPECT_EQ(namesHere(), std::set<std::string>{"PORT.DAT"});
    EXPECT_EQ(fileBytes("PORT.DAT")[18], 1);
  }
}

TEST(SqliteRecordWriterTest, TheLogOrJournalOfARemovedFileIsNotAppliedToANewOne) {
  pf::testing::ScopedTempDir dir;
  for (const char* old : {"LOG.DAT", "JOURNAL.DAT"})
    writeRecords(old, positionsLayout(), positionsOf({"IBM", "GM"}));
  dieInTheLog("LOG.DAT", true);
  dieWhileAdding("JOURNAL.DAT");
  std::filesystem::copy_file("LOG.DAT-wal", "PORT.DAT-wal");
  std::filesystem::copy_file("JOURNAL.DAT-journal", "PORT.DAT-journal");
  writeRecords("PORT.DAT", positionsLayout(), positionsOf({"KO"}));
  Status status;
  EXPECT_EQ(recordCount("PORT.DAT", status), 1u);
  EXPECT_EQ(status, kEndOfFile);
  EXPECT_FALSE(std::filesystem::exists("PORT.DAT-wal"));
  EXPECT_FALSE(std::filesystem::exists("PORT.DAT-journal"));

  // A copy put back over a file whose writer was killed after its commit
  // is not given that writer's log.
  std::filesystem::copy_file("PORT.DAT", "COPY.DAT");
  dieInTheLog("PORT.DAT", true);
  std::filesystem::rename("COPY.DAT", "PORT.DAT");
  writeRecords("PORT.DAT", positionsLayout(), positionsOf({"XOM"}));
  EXPECT_EQ(recordCount("PORT.DAT", status), 2u);
  EXPECT_EQ(status, kEndOfFile);
}

// The ids of the records in `path` in id order, and the id kept for the
// next record.
std::string idsIn(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string ids;
  sqlite3_exec(
      db,
      "SELECT (SELECT group_concat(id) FROM (SELECT id FROM record ORDER BY id)) || ' next ' ||"
      " (SELECT id FROM next_record)",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] ? values[0] : "";
        return 0;
      },
      &ids, nullptr);
  sqlite3_close(db);
  return ids;
}

TEST(SqliteRecordWriterTest, IdsGoOnFromTheLastRecordAlsoInFilesMadeBeforeTheyWereKept) {
  pf::testing::ScopedTempDir dir;
  writeRecords("PORT.DAT", positionsLayout(), positionsOf({"IBM", "GM"}));
  EXPECT_EQ(idsIn("PORT.DAT"), "1,2 next 3");
  writeRecords("PORT.DAT", positionsLayout(), positionsOf({"KO"}));
  EXPECT_EQ(idsIn("PORT.DAT"), "1,2,3 next 4");
  sqlite3* db = nullptr;
  sqlite3_open("PORT.DAT", &db);
  sqlite3_exec(db, "DROP TABLE next_record", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  writeRecords("PORT.DAT", positionsLayout(), positionsOf({"XOM", "AAPL"}));
  EXPECT_EQ(idsIn("PORT.DAT"), "1,2,3,4,5 next 6");

  // A copy that another program added to, keeping the old next id, and
  // put in place of the file: its ids are counted again.
  std::filesystem::copy_file("PORT.DAT", "COPY.DAT");
  sqlite3_open("COPY.DAT", &db);
  sqlite3_exec(db, "INSERT INTO record SELECT 6, data, key0, key1 FROM record WHERE id = 5",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::filesystem::rename("COPY.DAT", "PORT.DAT");
  writeRecords("PORT.DAT", positionsLayout(), positionsOf({"AAPL"}));
  EXPECT_EQ(idsIn("PORT.DAT"), "1,2,3,4,5,6,7 next 8");
}

// put() replaces along a key every record with its value, stored or put
// before (duplicates of the DOS suite included); remove() takes whole
// leading segments. Alike in a new file and in one that exists, where
// the changes wait in the staging file until the commit.
// In a new file, puts alone are replaced once, at the commit or before
// the first other change: the same outcome, whatever came between.
TEST(SqliteRecordWriterTest, ANewFilesPutsReplaceAlikeWhateverComesBetween) {
  struct Case {
    std::string changes;  // a: add, p: put, r: remove, one record each, key "IBM", quoteA = index
    std::vector<std::string> rows;
    std::size_t added, replaced;
  };
  for (const Case& c :
       {Case{"pp", {"IBM 01-02-1991 1"}, 1, 1}, Case{"ap", {"IBM 01-02-1991 1"}, 1, 1},
        Case{"pa", {"IBM 01-02-1991 0", "IBM 01-02-1991 1"}, 2, 0},
        Case{"ppap", {"IBM 01-02-1991 3"}, 2, 2}, Case{"prp", {"IBM 01-02-1991 2"}, 2, 0}}) {
    pf::testing::ScopedTempDir dir;
    std::string error;
    auto writer = SqliteRecordWriter::open("HISTORY.DAT", historyLayout(), error);
    ASSERT_TRUE(writer) << error;
    for (std::size_t i = 0; i < c.changes.size(); ++i) {
      const std::string record =
          makeRecord(historyLayout(), {"IBM", "01-02-1991", std::to_string(i)});
      const bool done = c.changes[i] == 'a'   ? writer->add(record, error)
                        : c.changes[i] == 'p' ? writer->put(record, kHistoryDayKey, error)
                                              : writer->remove(kHistoryDayKey, "IBM    ", error);
      ASSERT_TRUE(done) << error;
    }
    ASSERT_TRUE(writer->commit(error)) << error;
    EXPECT_EQ(historyRows("HISTORY.DAT"), c.rows) << c.changes;
    EXPECT_EQ(writer->counts().added, c.added) << c.changes;
    EXPECT_EQ(writer->counts().replaced, c.replaced) << c.changes;
  }
}

}  // namespace
}  // namespace pf::recordmanager
