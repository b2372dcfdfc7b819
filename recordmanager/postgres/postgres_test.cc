/*
 * Tests the PostgreSQL record files: first the parsing of pointer files, case by case, then, on a
 * throwaway server shared by the test process, reading, writing, losing the server or a session,
 * and the table's indexes and access roles. Each fixture test first calls point() to aim a pointer
 * file at a new table, then goes through the generic openRecordFile() and openRecordWriter() paths
 * or the PostgreSQL classes directly. Some tests stop the server or end its sessions, so
 * TearDown() restarts it for the next test. An admin connection built from PORT.DAT's pointer
 * changes rows or reads catalogs behind the record manager's back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "recordmanager/open_record_file.h"
#include "recordmanager/open_record_writer.h"
#include "recordmanager/postgres/pointer_file.h"
#include "recordmanager/postgres/postgres_connection.h"
#include "recordmanager/postgres/postgres_record_file.h"
#include "recordmanager/postgres/postgres_record_writer.h"
#include "recordmanager/postgres/test_server.h"
#include "recordmanager/test_records.h"
#include "tests/platform_test_util.h"

namespace pf::recordmanager::postgres {
namespace {

using recordmanager::testing::makeRecord;
using recordmanager::testing::recordCount;
using recordmanager::testing::writeRecords;

// A case that must be refused has to name the line or keyword at fault, and its error must never
// echo the password-like value "s3cret", even when that value sits on the refused line.
TEST(PointerFileTest, ReadsConnectionAndTableAndRefusesWhatItCannotUse) {
  struct Case {
    const char* what;
    std::string text;
    // A null here means the text must parse; the loop then checks nothing more about it.
    const char* error;  // part of the error, or null when it is read
  };
  const std::string head = "PFSUITE-POSTGRES 1\n";
  const std::vector<Case> cases = {
      {"service", head + "service=office\ntable=history\n", nullptr},
      {"CRLF, comments, blanks",
       "PFSUITE-POSTGRES 1\r\n# office\r\n\r\n host = db.example.org \r\n"
       "port=5432\r\nsslmode=verify-full\r\ntable=port\r\n",
       nullptr},
      {"no signature", "service=office\ntable=history\n", "line 1"},
      {"another version", "PFSUITE-POSTGRES 2\ntable=history\n", "line 1"},
      {"password", head + "table=t\npassword=s3cret\n",
       "line 3: password: a pointer file holds no password"},
      {"ssl key password", head + "table=t\nsslpassword=s3cret\n", "no password"},
      {"URI as database", head + "dbname=postgresql://ann:s3cret@db/pf\ntable=t\n",
       "line 2: dbname"},
      {"conninfo as host", head + "host=db password=s3cret\ntable=t\n", "line 2: host"},
      {"unknown keyword", head + "options=-c x=s3cret\ntable=t\n", "unknown keyword"},
      {"no table", head + "service=office\n", "names no table"},
      {"table twice", head + "table=a\ntable=b\n", "line 3: table is given twice"},
      {"table upper case", head + "table=History\n", "table name"},
      {"table quoted", head + "table=h\"; DROP TABLE x; --\n", "table name"},
      {"table too long", head + "table=" + std::string(57, 'a') + "\n", "table name"},
      {"not keyword=value", head + "table=t\nservice\n", "line 3: not keyword=value"},
      {"control character", head + "table=t\nservice=of\x1b[2Jfice\n", "control character"},
      {"too long", head + "table=t\n" + std::string(kPointerFileLimit, '#'), "longer than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PointerFile pointer;
    std::string error;
    const bool read = parsePointerFile(c.text, pointer, error);
    if (!c.error) {
      EXPECT_TRUE(read) << error;
      continue;
    }
    EXPECT_FALSE(read);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // The error must name the problem without repeating the value that was given.
    EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
  }
  PointerFile pointer;
  std::string error;
  // cases[1] is the CRLF case: the blanks around " host = db.example.org " are dropped, so the
  // description shows the bare host and the port.
  ASSERT_TRUE(parsePointerFile(cases[1].text, pointer, error));
  EXPECT_EQ(pointer.table, "port");
  EXPECT_EQ(pointer.description(),
            "table port on the PostgreSQL server (host db.example.org, port 5432)");
}

// Tests on the throwaway server of the test process.
class PostgresTest : public ::testing::Test {
 protected:
  // Skips the test when no server is installed; restart()'s result is not checked, since the
  // server may simply be running already.
  void SetUp() override {
    std::string problem;
    bool installed = false;
    server = testing::sharedTestServer(problem, installed);
    if (!installed) GTEST_SKIP() << problem;
    ASSERT_TRUE(server) << problem;
    if (!server->restart()) {
    }  // running already, or again after a test stopped it
  }
  // A test that stopped the server leaves it down; restarting here lets the next test find it up.
  void TearDown() override {
    if (server) server->restart();
  }

  // A pointer file named `name` to a new table.
  // What the pointer file PORT.DAT says.
  PointerFile pointer() {
    PointerFile read;
    Status status;
    std::string error;
    EXPECT_TRUE(readPointerFile("PORT.DAT", read, status, error)) << error;
    return read;
  }

  // Writes pointer file `name`, aimed at a table nothing has used yet, and fails the test when
  // that cannot be done.
  void point(const std::string& name) {
    std::string problem;
    bool installed = false;
    ASSERT_TRUE(testing::pointAtNewTable(name, problem, installed)) << problem;
  }

  // Makes `days` records of one symbol with the day's number as price. Example: day 29 gives
  // "06-02-1950" (29 % 12 + 1, 29 % 28 + 1, 1950 + 0) and day 336 gives "01-01-1951". Month and
  // day repeat every 84 days within a year, so some records share a date and differ only in price.
  std::vector<std::string> history(const std::string& symbol, int days) {
    std::vector<std::string> records;
    for (int day = 0; day < days; ++day) {
      char date[11];
      // "MM-DD-YYYY" takes 10 characters, plus the terminating NUL, which is why the buffer holds
      // 11.
      std::snprintf(date, sizeof date, "%02d-%02d-%04d", day % 12 + 1, day % 28 + 1,
                    1950 + day / 336);
      records.push_back(makeRecord(historyLayout(), {symbol, date, std::to_string(day)}));
    }
    return records;
  }

  pf::testing::ScopedTempDir dir;
  testing::TestServer* server = nullptr;
};

// With the server gone, the generic open reports kIoError, the direct open names the server's
// port, and the writer says it cannot connect.
TEST_F(PostgresTest, AServerNotThereAtOpenFailsTheOpenAndNamesTheServer) {
  point("PORT.DAT");
  writeRecords("PORT.DAT", positionsLayout(), recordmanager::testing::positionsOf({"IBM"}));
  ASSERT_TRUE(server->stop(false));
  Status status = kOk;
  EXPECT_FALSE(openRecordFile("PORT.DAT", status));
  EXPECT_EQ(status, kIoError);

  std::string problem;
  EXPECT_FALSE(PostgresRecordFile::open(pointer(), status, &problem));
  EXPECT_NE(problem.find("port " + std::to_string(server->port())), std::string::npos) << problem;
  std::string error;
  EXPECT_FALSE(openRecordWriter("PORT.DAT", positionsLayout(), error));
  EXPECT_NE(error.find("cannot connect to the table"), std::string::npos) << error;
}

// Reads 101 records, stops the server, then reads on. The run must end in kIoError rather than
// kEndOfFile, and keep giving kIoError when called again. After a restart, a new positioning
// works.
TEST_F(PostgresTest, AServerKilledDuringGetNextGivesAnIoErrorNeverTheEndAndReadingGoesOnAfter) {
  point("HISTORY.DAT");
  const std::vector<std::string> records = history("IBM", 2500);
  writeRecords("HISTORY.DAT", historyLayout(), records);
  Status status;
  std::unique_ptr<RecordFile> file = openRecordFile("HISTORY.DAT", status);
  ASSERT_TRUE(file);
  std::string_view record, key;
  ASSERT_EQ(file->getGreaterOrEqual(2, "IBM", record, key), kOk);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(file->getNext(record, key), kOk);
  ASSERT_TRUE(server->stop(true));
  // 101 counts the record from getGreaterOrEqual plus the 100 from getNext.
  std::size_t read = 101;
  while ((status = file->getNext(record, key)) == kOk) ++read;
  EXPECT_EQ(status, kIoError);
  EXPECT_EQ(file->getNext(record, key), kIoError) << "and again, never the end";
  // Fewer than all 2500 records read shows the failure came in the middle of the run, not after
  // its end.
  EXPECT_LT(read, records.size());
  ASSERT_TRUE(server->restart());
  EXPECT_EQ(file->getGreaterOrEqual(2, "IBM", record, key), kOk);
}

// The batch after a full one is asked for ahead: a run reads every record
// in order through it, and a positioning call while it is on its way
// drops it.
TEST_F(PostgresTest, APositioningWhileABatchIsOnItsWayReadsFromTheNewPlace) {
  point("HISTORY.DAT");
  const std::vector<std::string> ibm = history("IBM", 2500);
  const std::vector<std::string> ko = history("KO", 10);
  writeRecords("HISTORY.DAT", historyLayout(), ibm);
  writeRecords("HISTORY.DAT", historyLayout(), ko);
  Status status;
  std::unique_ptr<RecordFile> file = openRecordFile("HISTORY.DAT", status);
  ASSERT_TRUE(file);
  std::string_view record, key;
  ASSERT_EQ(file->getGreaterOrEqual(2, "IBM", record, key), kOk);
  // 1100 reads go past the first batch, so a later batch may be on its way when the positioning on
  // KO comes.
  for (int i = 0; i < 1100; ++i) ASSERT_EQ(file->getNext(record, key), kOk);
  std::vector<std::string> read;
  for (status = file->getGreaterOrEqual(2, "KO", record, key); status == kOk;
       status = file->getNext(record, key)) {
    read.emplace_back(record);
  }
  EXPECT_EQ(status, kEndOfFile);
  EXPECT_EQ(read, ko);
  read.clear();
  for (status = file->getGreaterOrEqual(2, "IBM", record, key);
       status == kOk && record.starts_with("IBM"); status = file->getNext(record, key)) {
    read.emplace_back(record);
  }
  // kOk, not the end: the loop stopped at the first KO record, which follows the IBM ones.
  EXPECT_EQ(status, kOk);
  std::vector<std::string> expected = ibm;
  // Both lists are sorted because key 2 need not order the IBM records as history() made them.
  std::sort(expected.begin(), expected.end());
  std::sort(read.begin(), read.end());
  EXPECT_EQ(read, expected);
}

// A run begun before another writer commits reads exactly the 1500 records there were at its
// positioning; a new positioning then sees all 1600.
TEST_F(PostgresTest, ARunFromOnePositioningComesFromOneStateOfTheTable) {
  point("HISTORY.DAT");
  writeRecords("HISTORY.DAT", historyLayout(), history("IBM", 1500));
  Status status;
  std::unique_ptr<RecordFile> file = openRecordFile("HISTORY.DAT", status);
  ASSERT_TRUE(file);
  std::string_view record, key;
  ASSERT_EQ(file->getGreaterOrEqual(2, "IBM", record, key), kOk);
  // Another machine adds to the symbol's history meanwhile.
  std::vector<std::string> later = history("IBM", 1600);
  // Keeps days 1500 to 1599, the 100 records the first write lacked.
  later.erase(later.begin(), later.begin() + 1500);
  writeRecords("HISTORY.DAT", historyLayout(), later);
  std::size_t read = 1;
  while ((status = file->getNext(record, key)) == kOk) ++read;
  EXPECT_EQ(status, kEndOfFile);
  EXPECT_EQ(read, 1500u);
  ASSERT_EQ(file->getGreaterOrEqual(2, "IBM", record, key), kOk);
  for (read = 1; file->getNext(record, key) == kOk;) ++read;
  EXPECT_EQ(read, 1600u) << "a new positioning sees the records added";
}

// Each thread adds 500 symbols of its own (A0…A499 and B0…B499) and puts BOTH on key 0. The writer
// committing second replaces the first's BOTH, so 500 + 500 + 1 = 1001 remain.
TEST_F(PostgresTest, TwoWritersWithTheirOwnConnectionsKeepEveryRecord) {
  point("PORT.DAT");
  // On any failure the lambda returns with `error` set and nothing committed, and dropping the
  // writer rolls its changes back.
  auto writeMany = [](char first, std::string* error) {
    std::unique_ptr<RecordWriter> writer = openRecordWriter("PORT.DAT", positionsLayout(), *error);
    if (!writer) return;
    for (int i = 0; i < 500; ++i) {
      std::string symbol = first + std::to_string(i);
      if (!writer->add(makeRecord(positionsLayout(), {symbol, "S"}), *error)) return;
      // Each writer puts one symbol the other puts too: one of it remains.
      if (i == 250 && !writer->put(makeRecord(positionsLayout(), {"BOTH", "S"}), 0, *error)) return;
    }
    writer->commit(*error);
  };
  std::string errorA, errorB;
  std::thread a(writeMany, 'A', &errorA), b(writeMany, 'B', &errorB);
  a.join();
  b.join();
  EXPECT_EQ(errorA, "");
  EXPECT_EQ(errorB, "");
  Status status;
  EXPECT_EQ(recordCount("PORT.DAT", status), 1001u);
}

// A writer fills a table it creates first and indexes it at the commit:
// the table ends with a unique index on (key<N>, id) for every key column
// and, of puts of one key not next to each other, the last.
TEST_F(PostgresTest, ATableAWriterCreatesIsIndexedAtTheCommit) {
  for (bool puts : {false, true}) {
    SCOPED_TRACE(puts ? "put" : "add");
    point("PORT.DAT");
    std::string error;
    std::unique_ptr<RecordWriter> writer = openRecordWriter("PORT.DAT", positionsLayout(), error);
    ASSERT_TRUE(writer) << error;
    for (const char* symbol : {"IBM", "GM", "IBM"}) {
      const std::string record = makeRecord(positionsLayout(), {symbol, "S"});
      ASSERT_TRUE(puts ? writer->put(record, kPositionSymbolKey, error)
                       : writer->add(record, error))
          << error;
    }
    ASSERT_TRUE(writer->commit(error)) << error;
    EXPECT_EQ(writer->counts().added, puts ? 2u : 3u);
    EXPECT_EQ(writer->counts().replaced, puts ? 1u : 0u);
    Status status;
    EXPECT_EQ(recordCount("PORT.DAT", status), puts ? 2u : 3u);

    Connection admin = connect(pointer(), error);
    ASSERT_TRUE(admin) << error;
    const std::string table = pointer().table;
    // string_agg ordered by index name makes the text the same on every run: _key0 before _key1.
    Result indexes(PQexec(admin.get(), ("SELECT string_agg(indexdef, '; ' ORDER BY indexname)"
                                        " FROM pg_indexes WHERE tablename = '" +
                                        table + "'")
                                           .c_str()));
    ASSERT_EQ(PQresultStatus(indexes.get()), PGRES_TUPLES_OK);
    const std::string on = " ON public." + table + " USING btree ";
    EXPECT_EQ(std::string(PQgetvalue(indexes.get(), 0, 0)),
              "CREATE UNIQUE INDEX " + table + "_key0" + on + "(key0, id); CREATE UNIQUE INDEX " +
                  table + "_key1" + on + "(key1, id)");
  }
}

// Puts into a table the writer makes go in the order of their key, in
// parts when many: of the puts of one key, in one part or in several, the
// last stays, and a later writer's record of that key comes after it.
TEST_F(PostgresTest, PutsIntoANewTableKeepTheLastOfEachKeyAndLaterRecordsComeAfter) {
  auto day = [](const char* symbol, const char* date, const char* price) {
    return makeRecord(historyLayout(), {symbol, date, price});
  };
  for (std::size_t limit : {PostgresRecordWriter::kHeldLimit, std::size_t{1}}) {
    SCOPED_TRACE(limit);
    point("PORT.DAT");
    std::string error;
    // Opened directly rather than through openRecordWriter(), because holdAtMost() belongs to this
    // class alone.
    std::unique_ptr<PostgresRecordWriter> writer =
        PostgresRecordWriter::open(pointer(), historyLayout(), error);
    ASSERT_TRUE(writer) << error;
    writer->holdAtMost(limit);
    for (const std::string& record :
         {day("IBM", "01-03-1991", "1"), day("GM", "01-02-1991", "2"),
          day("IBM", "01-02-1991", "3"), day("IBM", "01-03-1991", "4"),
          day("AA", "01-02-1991", "5"), day("IBM", "01-03-1991", "6")}) {
      ASSERT_TRUE(writer->put(record, kHistoryDayKey, error)) << error;
    }
    ASSERT_TRUE(writer->commit(error)) << error;
    EXPECT_EQ(writer->counts().added, 4u);
    EXPECT_EQ(writer->counts().replaced, 2u);
    std::unique_ptr<RecordWriter> later = openRecordWriter("PORT.DAT", historyLayout(), error);
    ASSERT_TRUE(later) << error;
    ASSERT_TRUE(later->add(day("IBM", "01-03-1991", "7"), error)) << error;
    ASSERT_TRUE(later->commit(error)) << error;
    EXPECT_EQ(recordmanager::testing::historyRows("PORT.DAT"),
              (std::vector<std::string>{"AA 01-02-1991 5", "GM 01-02-1991 2", "IBM 01-02-1991 3",
                                        "IBM 01-03-1991 6", "IBM 01-03-1991 7"}));
  }
}

// The writer removes and adds, then an admin session ends every other client session, the writer's
// among them. The commit must fail, report nothing added, name the table, and leave both records
// in place.
TEST_F(PostgresTest, AWriterThatLosesItsConnectionChangesNothing) {
  point("PORT.DAT");
  writeRecords("PORT.DAT", positionsLayout(), recordmanager::testing::positionsOf({"IBM", "GM"}));
  std::string error;
  std::unique_ptr<RecordWriter> writer = openRecordWriter("PORT.DAT", positionsLayout(), error);
  ASSERT_TRUE(writer) << error;
  // The key is given whole, with its trailing blanks, rather than as the bare symbol.
  ASSERT_TRUE(writer->remove(0, "IBM    ", error)) << error;
  ASSERT_TRUE(writer->add(makeRecord(positionsLayout(), {"XON", "S"}), error)) << error;
  // The server ends the writer's session, as a restart would.
  Status status;
  Connection admin = connect(pointer(), error);
  ASSERT_TRUE(admin) << error;
  ASSERT_TRUE(run(admin.get(),
                  "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                  " WHERE pid <> pg_backend_pid() AND backend_type = 'client backend'",
                  PGRES_TUPLES_OK));
  EXPECT_FALSE(writer->commit(error));
  EXPECT_FALSE(writer->added());
  EXPECT_NE(error.find("table records_"), std::string::npos) << error;
  EXPECT_EQ(recordCount("PORT.DAT", status), 2u);
}

// Quotes, a backslash, text that reads as SQL and a byte above 127 must come back byte for byte. A
// writer of another record type is refused with both type names in its error.
TEST_F(PostgresTest, RecordTextIsDataAndADamagedRowOrATableOfAnotherTypeIsRefused) {
  point("PORT.DAT");
  // Quotes, backslashes and bytes above 127 are record bytes, nothing else.
  const std::string odd =
      makeRecord(positionsLayout(), {"O'B\\", "S", "x'); DROP TABLE y; --\x81"});
  writeRecords("PORT.DAT", positionsLayout(), {odd});
  Status status;
  std::unique_ptr<RecordFile> file = openRecordFile("PORT.DAT", status);
  ASSERT_TRUE(file);
  std::string_view record, key;
  ASSERT_EQ(file->getGreaterOrEqual(0, "O'B", record, key), kOk);
  EXPECT_EQ(record, odd);
  std::string error;
  EXPECT_FALSE(openRecordWriter("PORT.DAT", historyLayout(), error));
  EXPECT_NE(error.find("PositionRecord records, not HistoryRecord, in the table"),
            std::string::npos)
      << error;
  // A row changed behind the record manager's back is an I/O error, not
  // a record: here a record cut short, there one no longer of its key.
  Connection admin = connect(pointer(), error);
  ASSERT_TRUE(admin) << error;
  const std::string table = pointer().table;
  // GM and XON are written through the record manager first, so the updates below change rows it
  // made itself.
  writeRecords("PORT.DAT", positionsLayout(), recordmanager::testing::positionsOf({"GM", "XON"}));
  // Cuts GM's row down to its first 59 bytes.
  ASSERT_TRUE(run(admin.get(), "UPDATE " + table +
                                   " SET data = substring(data from 1 for 59)"
                                   " WHERE data LIKE 'GM%'"));
  // Replaces the first three bytes of XON's row with ABC, so its data no longer matches the key it
  // is stored under.
  ASSERT_TRUE(run(admin.get(), "UPDATE " + table +
                                   " SET data = overlay(data placing 'ABC'"
                                   " from 1 for 3) WHERE data LIKE 'XON%'"));
  for (const char* symbol : {"GM", "XON"}) {
    SCOPED_TRACE(symbol);
    EXPECT_EQ(file->getGreaterOrEqual(0, symbol, record, key), kIoError);
  }
  // A table that was never written is no record file.
  point("NONE.DAT");
  // The new table behind NONE.DAT was never written, so opening it gives kNotRecordFile, not an
  // I/O error.
  EXPECT_FALSE(openRecordFile("NONE.DAT", status));
  EXPECT_EQ(status, kNotRecordFile);
}

// The roles of doc/record-files.md: the programs read with SELECT alone,
// and a writer needs no more than INSERT and DELETE.
TEST_F(PostgresTest, AReadingRoleReadsAndAWritingRoleWrites) {
  point("PORT.DAT");
  writeRecords("PORT.DAT", positionsLayout(), recordmanager::testing::positionsOf({"IBM", "GM"}));
  Status status;
  std::string error;
  Connection admin = connect(pointer(), error);
  ASSERT_TRUE(admin) << error;
  const std::string table = pointer().table;
  // pf_read may only SELECT from the table and its _layout table. pf_write adds INSERT and DELETE
  // on the records table alone. ann logs in as a reader and bob as a writer.
  ASSERT_TRUE(run(admin.get(),
                  "CREATE ROLE pf_read NOLOGIN;"
                  "GRANT CONNECT ON DATABASE postgres TO pf_read;"
                  "GRANT USAGE ON SCHEMA public TO pf_read;"
                  "GRANT SELECT ON " +
                      table + ", " + table +
                      "_layout TO pf_read;"
                      "CREATE ROLE pf_write NOLOGIN IN ROLE pf_read;"
                      "GRANT INSERT, DELETE ON " +
                      table +
                      " TO pf_write;"
                      "CREATE ROLE ann LOGIN IN ROLE pf_read;"
                      "CREATE ROLE bob LOGIN IN ROLE pf_write;"))
      << PQerrorMessage(admin.get());
  auto pointAs = [&](const std::string& name, const std::string& user) {
    std::string text = server->pointerText(table);
    // 11 is the length of "user=pftest", so only that pair is swapped for the role's own.
    text.replace(text.find("user=pftest"), 11, "user=" + user);
    dir.writeFile(name, text);
  };
  pointAs("ANN.DAT", "ann");
  pointAs("BOB.DAT", "bob");
  EXPECT_EQ(recordCount("ANN.DAT", status), 2u);
  // kEndOfFile shows the count read through to the end rather than stopping on an error.
  EXPECT_EQ(status, kEndOfFile);
  EXPECT_FALSE(openRecordWriter("ANN.DAT", positionsLayout(), error));
  // ann's refusal comes at open(), before any change is tried.
  EXPECT_NE(error.find("role ann may not add"), std::string::npos) << error;
  std::unique_ptr<RecordWriter> writer = openRecordWriter("BOB.DAT", positionsLayout(), error);
  ASSERT_TRUE(writer) << error;
  ASSERT_TRUE(writer->put(makeRecord(positionsLayout(), {"IBM", "S", "again"}), 0, error)) << error;
  ASSERT_TRUE(writer->remove(0, "GM     ", error)) << error;
  ASSERT_TRUE(writer->add(makeRecord(positionsLayout(), {"XON", "S"}), error)) << error;
  ASSERT_TRUE(writer->commit(error)) << error;
  // bob's put, remove and add all go through with INSERT and DELETE alone; the put replaced the
  // IBM record.
  EXPECT_EQ(writer->counts().replaced, 1u);
  // Two records remain: IBM replaced, GM removed and XON added gives 2 − 1 + 1.
  EXPECT_EQ(recordCount("ANN.DAT", status), 2u);
}

}  // namespace
}  // namespace pf::recordmanager::postgres
