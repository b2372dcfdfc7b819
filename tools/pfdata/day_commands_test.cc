/*
 * Tests the pfdata day commands on record files in a scoped temporary directory, with paths given
 * relative to it. These are makeEmptySuite for init, putDayPrice for price, deleteRecords for
 * delete, and symbolsWithoutPosition with positionWarnings. Each test writes HISTORY.DAT or
 * PORT.DAT with writeRecords and calls a command. It then reads the file back through dumpCsv with
 * the records helper and compares the CSV text. Within a test the cases share one file and run in
 * order, so each case sees the records the earlier ones left.
 */
#include "tools/pfdata/day_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "recordmanager/record_layout.h"
#include "recordmanager/test_records.h"
#include "tests/test_util.h"
#include "tools/pfdata/demo_suite.h"
#include "tools/pfdata/portfolio_symbols.h"
#include "tools/pfdata/record_dump.h"

namespace pf::pfdata {
namespace {

using recordmanager::historyLayout;
using recordmanager::positionsLayout;
using recordmanager::testing::makeRecord;
using recordmanager::testing::writeRecords;

// Runs dumpCsv on `path` and returns what it wrote to the captured stream; a failed dump shows up
// as a test failure with its error, not in the returned text.
std::string dumped(const std::string& path) {
  return pf::testing::capturedOutput([&](std::FILE* out) {
    std::string error;
    EXPECT_TRUE(dumpCsv(path, out, error)) << error;
  });
}

// The records of `path` as CSV lines, without the header.
std::string records(const std::string& path) {
  const std::string all = dumped(path);
  // Drops everything up to and including the first newline; if there were none, npos + 1 wraps to
  // 0 and the whole text is returned.
  return all.substr(all.find('\n') + 1);
}

TEST(DayCommandsTest, InitMakesAnEmptySuiteOnceOnly) {
  pf::testing::ScopedTempDir dir;
  dir.writeFile("STOCK11.SCR", "image");
  std::string warnings, error;
  ASSERT_TRUE(makeEmptySuite("mine", dir.path(), warnings, error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory("mine/charts"));
  EXPECT_EQ(dir.readFile("mine/STOCK11.SCR"), "image");
  // The first 29 bytes cover the title, user and version lines, each ended by CRLF, then the C
  // that begins the drive of the export path.
  EXPECT_EQ(dir.readFile("mine/CONFIG.DAT").substr(0, 29), "PORTFOLIO SUITE\r\nUSER\r\n1.0\r\nC");
  EXPECT_EQ(records("mine/PORT.DAT"), "");
  EXPECT_EQ(records("mine/HISTORY.DAT"), "");
  // The second call finds CONFIG.DAT from the first and must refuse without touching the suite.
  EXPECT_FALSE(makeEmptySuite("mine", dir.path(), warnings, error));
  EXPECT_NE(error.find("CONFIG.DAT\" already exists; init makes a new suite"), std::string::npos)
      << error;
}

TEST(DayCommandsTest, PricePutsOneDayInPlaceOfTheStoredOne) {
  pf::testing::ScopedTempDir dir;
  writeRecords("HISTORY.DAT", historyLayout(),
               {makeRecord(historyLayout(), {"IBM", "03-15-1989", "9", "8", "7", "9", "9", "5"})});
  // One call of putDayPrice, with what HISTORY.DAT must hold afterwards and how the call must
  // fail, if it fails.
  struct Case {
    std::vector<std::string> arguments;
    std::string records;  // after the call; empty when refused
    std::string error;
    // True when the arguments fit no form of the command, as opposed to a bad value in a form that
    // fits.
    bool usage = false;
  };
  // The cases run in this order on one file. The first has no date, so it takes the given day
  // 06-01-1990, and its high and low repeat the close. The second replaces the stored 03-15-1989
  // record by its ISO date. The third rounds 185.559998 to 185.560. The rest are refused and leave
  // the file as it was.
  const std::vector<Case> cases = {
      {{"IBM", "12.5"}, "IBM,03-15-1989,9,8,7,9,9,5\r\nIBM,06-01-1990,12.5,,,12.5,12.5,\r\n", ""},
      {{"IBM", "1989-03-15", "12 3/8", "13", "12", "1500"},
       "IBM,03-15-1989,12 3/8,,,13,12,1500\r\nIBM,06-01-1990,12.5,,,12.5,12.5,\r\n",
       ""},
      {{"IBM", "06-01-1990", "185.559998", "186", "185"},
       "IBM,03-15-1989,12 3/8,,,13,12,1500\r\nIBM,06-01-1990,185.560,,,186,185,\r\n",
       ""},
      {{"IBM", "06-01-1990", "abc"}, "", "CLOSE: \"abc\" is not a price"},
      {{"IBM", "1", "2", "x"}, "", "LOW: \"x\" is not a price", false},
      {{"IBM", "1", "2", "3", "lots"}, "", "VOLUME: \"lots\" is not a number", false},
      {{"IBM", "02-30-1990", "1"}, "", "DATE: \"02-30-1990\" is not a calendar date", false},
      {{"TOOLONGX", "1"}, "", "SYMBOL: \"TOOLONGX\" is 8 characters", false},
      {{"IBM", "1", "2"}, "", "price takes SYMBOL", true},
      {{"IBM"}, "", "price takes SYMBOL", true},
      {{"IBM", "06-01-1990"}, "", "price takes SYMBOL", true},
  };
  for (const Case& c : cases) {
    // Labels each case's failures by its last argument.
    SCOPED_TRACE(c.arguments.back());
    // Captured before the call so that a refused call can be checked to leave the file byte for
    // byte as it was.
    const std::string before = records("HISTORY.DAT");
    ImportResult result;
    bool usage = false;
    std::string error;
    EXPECT_EQ(putDayPrice("HISTORY.DAT", c.arguments, "06-01-1990", result, usage, error),
              c.error.empty());
    EXPECT_EQ(records("HISTORY.DAT"), c.error.empty() ? c.records : before);
    // Only the prefix is compared, so messages may carry more text after the part the case names.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    EXPECT_EQ(usage, c.usage);
  }
  ImportResult result;
  bool usage = false;
  std::string error;
  EXPECT_FALSE(
      putDayPrice("elsewhere/HISTORY.DAT", {"IBM", "1"}, "06-01-1990", result, usage, error));
  EXPECT_NE(error.find("there is no \"elsewhere/HISTORY.DAT\" here"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists("elsewhere"));
}

TEST(DayCommandsTest, DeleteRemovesADayASymbolsHistoryOrAPosition) {
  pf::testing::ScopedTempDir dir;
  writeRecords("HISTORY.DAT", historyLayout(),
               {makeRecord(historyLayout(), {"IBM", "03-15-1989", "1", "", "", "1", "1"}),
                makeRecord(historyLayout(), {"IBM", "03-16-1989", "2", "", "", "2", "2"}),
                makeRecord(historyLayout(), {"IBM", "03-17-1989", "3", "", "", "3", "3"}),
                makeRecord(historyLayout(), {"IBMX", "03-15-1989", "4", "", "", "4", "4"})});
  writeRecords(
      "PORT.DAT", positionsLayout(),
      {makeRecord(positionsLayout(), {"IBM", "S"}), makeRecord(positionsLayout(), {"IBMX", "S"})});
  struct Case {
    std::vector<std::string> arguments;
    std::size_t removed;
  };
  // These run in order on the same files. The ISO date removes IBM's 03-16-1989 record, so the
  // same day in mm-dd-yyyy then finds nothing. "history IBM" removes IBM's two remaining days but
  // not IBMX's, because symbols match whole and not as a prefix, and repeating it finds nothing.
  const Case cases[] = {
      {{"history", "IBM", "1989-03-16"}, 1},
      {{"history", "IBM", "03-16-1989"}, 0},
      {{"history", "IBM"}, 2},  // not IBMX
      {{"history", "IBM"}, 0},
      {{"position", "IBM"}, 1},
  };
  for (const Case& c : cases) {
    // Starts at 99 so that a call that never sets `removed` fails the check even when 0 is
    // expected.
    std::size_t removed = 99;
    bool usage = false;
    std::string error;
    EXPECT_TRUE(deleteRecords("HISTORY.DAT", "PORT.DAT", c.arguments, removed, usage, error))
        << error;
    EXPECT_EQ(removed, c.removed);
  }
  EXPECT_EQ(records("HISTORY.DAT"), "IBMX,03-15-1989,4,,,4,4,\r\n");
  EXPECT_EQ(records("PORT.DAT"), "IBMX,S,,\r\n");

  // A position with a date, history without a symbol, a misspelt kind and no arguments at all are
  // each usage errors.
  for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
           {"position", "IBM", "03-15-1989"}, {"history"}, {"positions", "IBM"}, {}}) {
    std::size_t removed = 0;
    bool usage = false;
    std::string error;
    EXPECT_FALSE(deleteRecords("HISTORY.DAT", "PORT.DAT", wrong, removed, usage, error));
    EXPECT_TRUE(usage);
  }
  std::size_t removed = 0;
  bool usage = false;
  std::string error;
  // A well-formed command with an impossible date is a value error, reported by field name.
  EXPECT_FALSE(deleteRecords("HISTORY.DAT", "PORT.DAT", {"history", "IBM", "13-01-1989"}, removed,
                             usage, error));
  EXPECT_EQ(error, "DATE: \"13-01-1989\" is not a calendar date");
  EXPECT_FALSE(deleteRecords("NONE.DAT", "PORT.DAT", {"history", "IBM"}, removed, usage, error));
  EXPECT_NE(error.find("there is no \"NONE.DAT\" here"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists("NONE.DAT"));
}

TEST(DayCommandsTest, SymbolsWithoutAPositionAreNamed) {
  pf::testing::ScopedTempDir dir;
  std::filesystem::create_directory("suite");
  // Symbols are padded with blanks to the width of the symbol field, as they are stored; the
  // results come back without the padding.
  std::set<std::string> symbols = {"AAPL   ", "IBM    "};
  std::string problem;
  // With no PORT.DAT next to the history file, every symbol counts as without a position and no
  // problem is reported.
  EXPECT_EQ(symbolsWithoutPosition("suite/HISTORY.DAT", symbols, problem),
            (std::vector<std::string>{"AAPL", "IBM"}));  // no PORT.DAT
  EXPECT_EQ(problem, "");
  writeRecords("suite/PORT.DAT", positionsLayout(), {makeRecord(positionsLayout(), {"IBM", "S"})});
  EXPECT_EQ(positionWarnings("suite/HISTORY.DAT", symbols),
            "pfdata: warning: \"AAPL\" has no position in \"suite/PORT.DAT\": its history is "
            "kept, and exported once the position exists\n");
  // 30 more symbols make 31 without a position. The warnings then name 20 of them, one line each,
  // and close with a line for the 11 left, which is 21 lines.
  for (int i = 0; i < 30; ++i) symbols.insert("S" + std::to_string(i) + "    ");
  const std::string warnings = positionWarnings("suite/HISTORY.DAT", symbols);
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 21);
  EXPECT_NE(warnings.find("and 11 more symbols without a position\n"), std::string::npos);
  EXPECT_EQ(positionWarnings("suite/HISTORY.DAT", {"IBM    "}), "");
}

}  // namespace
}  // namespace pf::pfdata
