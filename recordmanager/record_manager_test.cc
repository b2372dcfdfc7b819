/*
 * Exercises RecordManager::call the way programs use it, once for each storage engine in
 * testing::kEngines. Each test runs in a temporary current directory where SetUp has made empty
 * record files. ProgramFile holds the position block, buffer and key a program keeps for one file,
 * and the fixture's call, open and readFrom helpers pass them to a single RecordManager. The tests
 * cover order along keys, duplicate keys, two files read in turn, Close, and each status the call
 * returns on bad input.
 */
#include "recordmanager/record_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "recordmanager/test_records.h"
#include "tests/test_util.h"

namespace pf::recordmanager {
namespace {

using testing::Engine;
using testing::makeEmptyRecordFile;
using testing::makeRecord;
using testing::writeRecords;

// What a program keeps for one record file: its position block, record
// buffer and key buffer.
struct ProgramFile {
  // Blanks name no open file. Open writes its handle into this block, and the same string goes
  // back to the manager on every later call.
  std::string block = std::string(kPositionBlockSize, ' ');
  std::string buffer;
  std::string key;
  // Passed as dataLength: the buffer's size going in and the length of the record found coming
  // out.
  std::uint16_t length = 0;
};

// What the programs rely on of a record file, whichever engine keeps it.
class RecordManagerTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    for (const char* name : {"PORT.DAT", "HISTORY.DAT", "A.DAT", "B.DAT"}) {
      makeEmptyRecordFile(GetParam(), name);
      // Stops making files once one fails fatally or the engine skipped the test, so the body does
      // not run against files that are not there.
      if (HasFatalFailure() || IsSkipped()) return;
    }
  }
  // The given key replaces file.key before each call, so every call sends its own key buffer;
  // keyNumber is narrowed to the int16 the call takes.
  Status call(std::uint16_t operation, ProgramFile& file, std::string key = "", int keyNumber = 0) {
    file.key = std::move(key);
    return manager.call(operation, file.block, file.buffer.data(), file.length, file.key,
                        static_cast<std::int16_t>(keyNumber));
  }
  Status open(ProgramFile& file, const std::string& name, std::size_t recordLength) {
    file.buffer.assign(recordLength, ' ');
    file.length = static_cast<std::uint16_t>(recordLength);
    // The manager takes the file name from the key buffer up to the first blank, hence the
    // trailing " ".
    return call(kOpen, file, name + " ");
  }
  // Get Greater or Equal with `search`, then Get Next until a status
  // other than 0; returns the keys found and that status.
  std::vector<std::string> readFrom(ProgramFile& file, int keyNumber, const std::string& search,
                                    Status& last) {
    std::vector<std::string> keys;
    for (last = call(kGetGreaterOrEqual, file, search, keyNumber); last == kOk;
         last = call(kGetNext, file, file.key, keyNumber)) {
      // file.key now holds the key of the record found, as stored, for example "SAAPL   ": kind S,
      // then AAPL padded to the symbol's 7 bytes.
      keys.push_back(file.key);
    }
    return keys;
  }

  pf::testing::ScopedTempDir dir;  // the current directory
  RecordManager manager;
};

std::vector<std::string> positions(
    const std::vector<std::pair<std::string, std::string>>& symbolKinds) {
  std::vector<std::string> records;
  for (const auto& [symbol, kind] : symbolKinds) {
    records.push_back(makeRecord(positionsLayout(), {symbol, kind, "position of " + symbol}));
  }
  return records;
}

TEST_P(RecordManagerTest, PositionsKeyOneFromBListsByKindThenSymbolUpToTheEnd) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> positions;
    std::vector<std::string> keys;  // key 1 of the records read, in order
  };
  // Searching key 1 from "B" skips kind A ("CASH" never comes back). Lowercase 'w' sorts after 'Z'
  // in byte order, so "wWATCH  " comes last.
  const std::vector<Case> cases = {
      {"all kinds",
       {{"IBM", "S"},
        {"CASH", "A"},
        {"T 8 98", "B"},
        {"AAPL", "S"},
        {"OLD", "Z"},
        {"WATCH", "w"},
        {"GM", "S"},
        {"US 7 05", "B"}},
       {"BT 8 98 ", "BUS 7 05", "SAAPL   ", "SGM     ", "SIBM    ", "ZOLD    ", "wWATCH  "}},
      {"kind after Z without Z", {{"WATCH", "w"}, {"AAPL", "S"}}, {"SAAPL   ", "wWATCH  "}},
      {"Z first", {{"OLD", "Z"}, {"CASH", "A"}}, {"ZOLD    "}},
      {"nothing from B", {{"CASH", "A"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Remade for every case so that records of an earlier case are not read again.
    makeEmptyRecordFile(GetParam(), "PORT.DAT");
    writeRecords("PORT.DAT", positionsLayout(), positions(c.positions));
    ProgramFile port;
    ASSERT_EQ(open(port, "PORT.DAT", 60), kOk);
    Status last;
    EXPECT_EQ(readFrom(port, 1, "B", last), c.keys);
    // The reading ends with kEndOfFile after the last key, not with some other status.
    EXPECT_EQ(last, kEndOfFile);
    EXPECT_EQ(call(kClose, port), kOk);
  }
}

TEST_P(RecordManagerTest, EqualKeysComeInInsertionOrder) {
  writeRecords("PORT.DAT", positionsLayout(),
               {makeRecord(positionsLayout(), {"GM", "S", "first"}),
                makeRecord(positionsLayout(), {"GM", "S", "second"})});
  ProgramFile port;
  ASSERT_EQ(open(port, "PORT.DAT", 60), kOk);
  ASSERT_EQ(call(kGetGreaterOrEqual, port, "SGM", 1), kOk);
  // Bytes 8 to 13 are the start of longText, so the record with the same key put in first is read
  // first.
  EXPECT_EQ(port.buffer.substr(8, 6), "first ");
  ASSERT_EQ(call(kGetNext, port, port.key, 1), kOk);
  EXPECT_EQ(port.buffer.substr(8, 6), "second");
}

// History key 2 is the 7-byte symbol followed by the 10-byte date, whose segment is of type kDate.
// The expected order shows dates compared by calendar, not as MM-DD-YYYY text: "12-31-1988" comes
// before "02-01-1989".
TEST_P(RecordManagerTest, HistoryKeyTwoRunsThroughASymbolByCalendarThenTheNextSymbol) {
  const RecordLayout layout = historyLayout();
  std::vector<std::string> records;
  for (const auto& [symbol, date] :
       std::vector<std::pair<std::string, std::string>>{{"IBM", "03-15-1989"},
                                                        {"AAPL", "12-31-1988"},
                                                        {"IBM", "12-31-1988"},
                                                        {"IBM", "01-02-1990"},
                                                        {"IBM", "02-01-1989"},
                                                        {"MSFT", "01-01-1987"},
                                                        {"AAPL", "01-03-1989"}}) {
    records.push_back(
        makeRecord(layout, {symbol, date, "12 3/8", "", "", "1 11/16", "99", "1500"}));
  }
  writeRecords("HISTORY.DAT", layout, records);
  ProgramFile history;
  ASSERT_EQ(open(history, "HISTORY.DAT", 63), kOk);

  Status last;
  // The search is IBM padded to 7 bytes with an all-zero date. It finds IBM's earliest record and
  // reads on past IBM into MSFT, while AAPL, which sorts before IBM, is never returned.
  EXPECT_EQ(readFrom(history, 2, "IBM    00-00-0000", last),
            (std::vector<std::string>{"IBM    12-31-1988", "IBM    02-01-1989", "IBM    03-15-1989",
                                      "IBM    01-02-1990", "MSFT   01-01-1987"}));
  EXPECT_EQ(last, kEndOfFile);
  // The record found fills the buffer and its length comes back.
  ASSERT_EQ(call(kGetGreaterOrEqual, history, "AAPL   00-00-0000", 2), kOk);
  // records[1] is AAPL's earliest date (12-31-1988 before 01-03-1989), and all 63 bytes of it are
  // copied into the buffer.
  EXPECT_EQ(history.buffer, records[1]);
  EXPECT_EQ(history.length, 63);
  // A symbol without history finds the next symbol's first record.
  ASSERT_EQ(call(kGetGreaterOrEqual, history, "DEC    00-00-0000", 2), kOk);
  EXPECT_EQ(history.key, "IBM    12-31-1988");
  // No record has a key at or after "ZZZ", so the positioning call itself gives kEndOfFile.
  EXPECT_EQ(call(kGetGreaterOrEqual, history, "ZZZ    00-00-0000", 2), kEndOfFile);
}

TEST_P(RecordManagerTest, TwoFilesReadInTurnGoOnFromTheirOwnPlacesAndAClosedOneStaysClosed) {
  writeRecords("A.DAT", positionsLayout(), positions({{"AA", "S"}, {"AB", "S"}}));
  writeRecords("B.DAT", positionsLayout(), positions({{"BA", "S"}, {"BB", "S"}}));
  ProgramFile a, b;
  ASSERT_EQ(open(a, "A.DAT", 60), kOk);
  ASSERT_EQ(open(b, "B.DAT", 60), kOk);
  // An empty search on key 0 puts each file at its first record, as the Get Next results below
  // ("AB", "BB") show.
  ASSERT_EQ(call(kGetGreaterOrEqual, a, "", 0), kOk);
  ASSERT_EQ(call(kGetGreaterOrEqual, b, "", 0), kOk);
  ASSERT_EQ(call(kGetNext, a), kOk);
  EXPECT_EQ(a.key, "AB     ");
  EXPECT_EQ(a.buffer.substr(0, 2), "AB");
  ASSERT_EQ(call(kGetNext, b), kOk);
  EXPECT_EQ(b.key, "BB     ");
  // A copy of the block kept past its Close names no file, even on the
  // call right after it.
  const std::string kept = a.block;
  ASSERT_EQ(call(kClose, a), kOk);
  // Close erased the handle from the manager's table and cleared the file it remembers from the
  // last call, so the restored copy finds nothing.
  a.block = kept;
  EXPECT_EQ(call(kGetNext, a), kFileNotOpen);
  // b keeps its own position, after its second record, so it reaches end of file.
  EXPECT_EQ(call(kGetNext, b), kEndOfFile);
}

TEST_P(RecordManagerTest, StatusCodes) {
  writeRecords("PORT.DAT", positionsLayout(), positions({{"IBM", "S"}}));
  dir.writeFile("TEXT.DAT", "not a record file\r\n");
  std::filesystem::create_directory("SUBDIR.DAT");
  ProgramFile none, port;
  std::string shortBlock(kPositionBlockSize - 1, ' '), emptyBlock;
  std::uint16_t length = 0;
  // The block's length is checked before anything else, so a 127-byte block or an empty one is
  // refused with no data buffer at all.
  EXPECT_EQ(manager.call(kClose, shortBlock, nullptr, length, none.key, 0), kPositionBlockTooShort);
  EXPECT_EQ(manager.call(kClose, emptyBlock, nullptr, length, none.key, 0), kPositionBlockTooShort);
  // An all-blank block carries no handle, so Close and Get find no file.
  EXPECT_EQ(call(kClose, none), kFileNotOpen);
  EXPECT_EQ(call(kGetNext, none), kFileNotOpen);
  // The key buffer is then just " ", and the name before the blank is empty.
  EXPECT_EQ(open(none, "", 60), kInvalidFileName);
  EXPECT_EQ(open(none, "NOPE.DAT", 60), kFileNotFound);
  // A missing directory gives a different status from a missing file.
  EXPECT_EQ(open(none, "NODIR/PORT.DAT", 60), kDirectoryError);
  EXPECT_EQ(open(none, "TEXT.DAT", 60), kNotRecordFile);
  // A directory with a record file's name is refused as not a record file, like a text file.
  EXPECT_EQ(open(none, "SUBDIR.DAT", 60), kNotRecordFile);

  ASSERT_EQ(open(port, "PORT.DAT", 60), kOk);
  // Get Next before any Get Greater or Equal has no position to go on from.
  EXPECT_EQ(call(kGetNext, port), kInvalidPositioning);
  EXPECT_EQ(call(kGetGreaterOrEqual, port, "B", 2), kInvalidKeyNumber);
  EXPECT_EQ(call(99, port), kInvalidOperation);
  port.length = 59;
  // One byte shorter than the 60-byte record is refused before anything is read; at 60 the same
  // call succeeds.
  EXPECT_EQ(call(kGetGreaterOrEqual, port, "B", 1), kDataBufferTooShort);
  port.length = 60;
  EXPECT_EQ(call(kGetGreaterOrEqual, port, "B", 1), kOk);
  EXPECT_EQ(call(kClose, port), kOk);
  // After Close the block names no file, so a second Close fails as well.
  EXPECT_EQ(call(kGetNext, port), kFileNotOpen);
  EXPECT_EQ(call(kClose, port), kFileNotOpen);
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordManagerTest, ::testing::ValuesIn(testing::kEngines),
                         [](const auto& info) { return testing::engineName(info.param); });

}  // namespace
}  // namespace pf::recordmanager
