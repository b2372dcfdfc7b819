#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>

#include "recordmanager/key_definition.h"
#include "recordmanager/sqlite_record_file.h"
#include "recordmanager/test_records.h"
#include "tests/test_util.h"
#include "tools/pfdata/demo_history.h"
#include "tools/pfdata/demo_suite.h"
#include "tools/pfdata/record_dump.h"
#include "tools/pfdata/record_import.h"

namespace pf::pfdata {
namespace {

using recordmanager::historyLayout;
using recordmanager::positionsLayout;
using recordmanager::testing::fileBytes;
using recordmanager::testing::makeRecord;
using recordmanager::testing::writeRecords;

std::string dumped(const std::string& path) {
  return pf::testing::capturedOutput([&](std::FILE* out) {
    std::string error;
    EXPECT_TRUE(dumpCsv(path, out, error)) << error;
  });
}

TEST(PfdataTest, ImportAddsAndDumpListsInKeyOrderAsUtf8) {
  pf::testing::ScopedTempDir dir;
  std::string error;
  ASSERT_TRUE(importCsv("PORT.DAT", positionsLayout(),
                        "symbol,kind,longText,shortText\r\n"
                        "IBM,S,\"Big Blue, \"\"Inc\"\"\",100\r\n"
                        "CAFE,B,Café ½ bond,\r\n",
                        error))
      << error;
  ASSERT_TRUE(
      importCsv("PORT.DAT", positionsLayout(), "symbol,kind,longText,shortText\nAAPL,S,,\n", error))
      << error;
  EXPECT_EQ(dumped("PORT.DAT"),
            "symbol,kind,longText,shortText\r\n"
            "CAFE,B,Café ½ bond,\r\n"
            "AAPL,S,,\r\n"
            "IBM,S,\"Big Blue, \"\"Inc\"\"\",100\r\n");
  // Stored in code page 437, blank-padded.
  recordmanager::Status status;
  auto file = recordmanager::SqliteRecordFile::open("PORT.DAT", status);
  ASSERT_TRUE(file);
  std::string_view record, key;
  ASSERT_EQ(file->getGreaterOrEqual(1, "B", record, key), recordmanager::kOk);
  EXPECT_EQ(record.substr(0, 22), "CAFE   BCaf\x82 \xAB bond   ");
}

TEST(PfdataTest, BadCsvIsRefusedWholeNamingLineAndField) {
  const std::string header = "symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount\n";
  const std::string good = "IBM,03-15-1989,12 3/8,,,12,11 7/8,1500\n";
  struct Case {
    std::string csv;
    std::string error;
  };
  const std::vector<Case> cases = {
      {header + good + "TOOLONGX,03-15-1989,1,,,,,\n",
       "line 3, field symbol: \"TOOLONGX\" is 8 characters"},
      {header + good + "IBM,03-16-1989,1,,,,\n", "line 3: 7 fields, 8 expected"},
      {header + good + "IBM,3-16-1989,1,,,,,\n",
       "line 3, field date: \"3-16-1989\" is not a date in mm-dd-yyyy"},
      {header + good + "IBM,02-30-1989,1,,,,,\n",
       "line 3, field date: \"02-30-1989\" is not a calendar date"},
      {header + good + "IBM,03-16-1989,1 €,,,,,\n",
       "line 3, field quoteA: \"€\" has no code page 437 form"},
      {header + good + "IBM,03-16-1989,\xC1\x81,,,,,\n",
       "line 3, field quoteA: \"\\xC1\\x81\" holds invalid UTF-8 (bytes C1 81) at character 1"},
      {header + good + "IBM,03-16-1989,1,\xC0\x80,,,,\n",
       "line 3, field quoteB: \"\\xC0\\x80\" holds invalid UTF-8 (bytes C0 80)"},
      {header + good + "IBM,03-16-1989,1,,\xED\xA0\x80,,,\n",
       "field quoteC: \"\\xED\\xA0\\x80\" holds invalid UTF-8 (bytes ED A0 80)"},
      {header + good + "IBM,03-16-1989,1,,,\xF4\x90\x80\x80,,\n",
       "field quoteD: \"\\xF4\\x90\\x80\\x80\" holds invalid UTF-8 (bytes F4 90 80 80)"},
      {header + good + "IBM,03-16-1989,1,,,,\x1B[2J,\n",
       "field quoteE: \"\\x1B[2J\" holds a control character (U+001B) at character 1"},
      {header + good + "IBM,03-16-1989,1,,,,," + std::string(10 << 20, ',') + "\n",
       "line 3, field 16372: the line is longer than 16384 bytes"},
      {header + good + "IBM,03-16-1989,\"" + std::string(10 << 20, 'x') + "\",,,,,\n",
       "line 3, field quoteA: the line is longer than 16384 bytes"},
      {header + good + "IBM,03-16-1989,1,,,,," + std::string(5000, '9') + "\n",
       "line 3, field amount: \"9999999999999999999999999999999999999999\"... (5000 bytes) is 5000 "
       "characters long"},
      {header + good + "\"IBM,03-16-1989\n",
       "line 3, field symbol: a quoted field has no closing quote"},
      {header + good + "\"IBM\"x,03-16-1989\n", "line 3, field symbol: a quoted field is followed"},
      {"symbol,date\n" + good, "line 1: the header must be symbol,date,quoteA"},
      {"", "the CSV is empty"},
  };
  pf::testing::ScopedTempDir dir;
  std::string error;
  ASSERT_TRUE(importCsv("OLD.DAT", historyLayout(), header + good, error)) << error;
  const std::string before = fileBytes("OLD.DAT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv.substr(0, 200));
    EXPECT_FALSE(importCsv("OLD.DAT", historyLayout(), c.csv, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 500);
    EXPECT_LT(error.size(), 300u);
    EXPECT_NE(error.find("nothing was imported"), std::string::npos);
    EXPECT_FALSE(importCsv("NEW.DAT", historyLayout(), c.csv, error));
  }
  EXPECT_EQ(fileBytes("OLD.DAT"), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}),
            1);  // no NEW.DAT, no leftovers
  EXPECT_FALSE(importCsv("OLD.DAT", positionsLayout(), "symbol,kind,longText,shortText\n", error));
  EXPECT_NE(error.find("holds HistoryRecords"), std::string::npos) << error;
}

TEST(PfdataTest, ACsvThatIsADirectoryOrNeverEndsIsRefusedAtOnce) {
  pf::testing::ScopedTempDir dir;
  std::filesystem::create_directory("csv");
  std::string error;
  EXPECT_FALSE(importCsvFile("HISTORY.DAT", historyLayout(), "csv", error));
  EXPECT_EQ(error, "\"csv\" is a directory, not a CSV file; nothing was imported");
  EXPECT_FALSE(importCsvFile("HISTORY.DAT", historyLayout(), "/dev/zero", error));
  EXPECT_EQ(error.substr(0, 48), "\"/dev/zero\": line 1, field symbol: the line is l");
  EXPECT_FALSE(std::filesystem::exists("HISTORY.DAT"));
  std::FILE* out = std::tmpfile();
  EXPECT_FALSE(dumpCsv("csv", out, error));
  std::fclose(out);
  EXPECT_NE(error.find("it is a directory, not a file"), std::string::npos) << error;
}

TEST(PfdataTest, DemoSuiteHasConfigPositionsAndHistoryThatFitTheirFields) {
  pf::testing::ScopedTempDir dir;
  dir.writeFile("STOCK11.SCR", std::string(4007, 'x'));
  std::string warnings, error;
  ASSERT_TRUE(makeDemoSuite("demo", dir.path(), warnings, error)) << error;
  EXPECT_NE(warnings.find("KVRFILES.SCR"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory("demo/charts"));
  EXPECT_TRUE(std::filesystem::exists("demo/STOCK11.SCR"));
  std::string charts = (std::filesystem::current_path() / "demo" / "charts").string();
  std::replace(charts.begin(), charts.end(), '/', '\\');
  EXPECT_EQ(dir.readFile("demo/CONFIG.DAT"),
            "PORTFOLIO SUITE DEMO\r\nDEMO USER\r\n1.0\r\nC\r\n" + charts + "\r\n");

  const std::regex price(R"(\d{1,3}( \d{1,2}/(2|4|8|16|32|64))? *)");
  const std::vector<std::string> history = demoHistory();
  EXPECT_GT(history.size(), 40000u);
  for (const std::string& record : history) {
    ASSERT_EQ(record.size(), 63u);
    ASSERT_TRUE(recordmanager::isCalendarDate(record.substr(7, 10))) << record;
    for (std::size_t at = 17; at < 52; at += 7)
      ASSERT_TRUE(std::regex_match(record.substr(at, 7), price)) << record;
  }
  EXPECT_EQ(priceText(12 * 64 + 24), "12 3/8");
  EXPECT_EQ(priceText(64 + 44), "1 11/16");
  EXPECT_EQ(priceText(101 * 64), "101");
  EXPECT_EQ(dumped("demo/PORT.DAT").substr(0, 64),
            "symbol,kind,longText,shortText\r\nCASH,A,Money market account,cash");
}

// Every file under the current directory with its bytes (a link as
// where it leads).
std::map<std::string, std::string> everyFile() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
    std::string name = entry.path().string();
    files[name] = entry.is_symlink()        ? "-> " + std::filesystem::read_symlink(name).string()
                  : entry.is_regular_file() ? fileBytes(name)
                                            : "dir";
  }
  return files;
}

TEST(PfdataTest, DemoIntoAnExistingSuiteRefusesAndChangesNoByte) {
  pf::testing::ScopedTempDir dir;
  std::filesystem::create_directories("screens");
  std::filesystem::create_directories("suite");
  dir.writeFile("screens/STOCK11.SCR", "image");
  dir.writeFile("suite/CONFIG.DAT", "MY SUITE\r\nME\r\n1.0\r\nC\r\n\\MINE\r\n");
  writeRecords("suite/PORT.DAT", positionsLayout(), {makeRecord(positionsLayout(), {"MINE", "S"})});
  writeRecords("suite/HISTORY.DAT", historyLayout(),
               {makeRecord(historyLayout(), {"MINE", "03-15-1989", "1"})});
  const auto before = everyFile();
  std::string warnings, error;
  EXPECT_FALSE(makeDemoSuite("suite", "screens", warnings, error));
  EXPECT_NE(error.find("/suite/CONFIG.DAT\" already exists"), std::string::npos) << error;
  EXPECT_NE(error.find("nothing was written"), std::string::npos) << error;
  EXPECT_EQ(everyFile(), before);
}

// Anything at one of the names demo makes, a link to another file or to
// nothing included, makes it refuse: nothing is written, through a link
// or beside it. A screen image that is no regular file is named in a
// warning, not waited on.
TEST(PfdataTest, DemoRefusesAnythingAtItsNamesAndNeverWritesThroughALink) {
  pf::testing::ScopedTempDir dir;
  std::filesystem::create_directories("screens");
  dir.writeFile("screens/STOCK11.SCR", "image");
  ASSERT_EQ(::mkfifo("screens/KVRFILES.SCR", 0644), 0);
  dir.writeFile("victim", "keep");
  int kind = 0;
  for (const char* name :
       {"CONFIG.DAT", "PORT.DAT", "HISTORY.DAT", "STOCK11.SCR", "KVRFILES.SCR", "PFMENU.SCR"}) {
    for (const char* target : {"../victim", "../missing", ""}) {
      SCOPED_TRACE(std::string(name) + " -> " + target);
      const std::string demo = "demo" + std::to_string(++kind), planted = demo + "/" + name;
      std::filesystem::create_directory(demo);
      if (*target) {
        std::filesystem::create_symlink(target, planted);
      } else {
        dir.writeFile(planted, "mine");
      }
      std::string warnings, error;
      EXPECT_FALSE(makeDemoSuite(demo, "screens", warnings, error));
      EXPECT_NE(error.find(planted + "\" already exists"), std::string::npos) << error;
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(demo), {}), 1);
    }
  }
  EXPECT_EQ(dir.readFile("victim"), "keep");
  EXPECT_FALSE(dir.exists("missing"));
  std::string warnings, error;
  ASSERT_TRUE(makeDemoSuite("fresh", "screens", warnings, error)) << error;
  EXPECT_EQ(dir.readFile("fresh/STOCK11.SCR"), "image");
  EXPECT_NE(warnings.find("KVRFILES.SCR\" not copied: it is not a regular file"), std::string::npos)
      << warnings;
}

}  // namespace
}  // namespace pf::pfdata
