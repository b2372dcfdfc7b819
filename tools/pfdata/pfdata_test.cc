/*
 * Tests pfdata's commands on our own record files. It covers importing CSV and quote files into
 * history and positions, listing them back with dumpCsv, refusing bad input without changing
 * anything, reading CSV from standard input, and making demo suites that never overwrite anything
 * or write through links. Each test works inside a ScopedTempDir by relative names. Tests compare
 * whole dumps, or whole directory contents before and after, to show exactly what changed.
 * importCsv is called with a symbol and an ImportResult when a test checks counts, and without
 * them otherwise.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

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

// Lists a file through dumpCsv into a string, failing the test when the dump fails.
std::string dumped(const std::string& path) {
  return pf::testing::capturedOutput([&](std::FILE* out) {
    std::string error;
    EXPECT_TRUE(dumpCsv(path, out, error)) << error;
  });
}

TEST(PfdataTest, ImportAddsAndDumpListsInKeyOrderAsUtf8) {
  pf::testing::ScopedTempDir dir;
  std::string error;
  // A quoted field holding a comma and doubled quotes, and UTF-8 text with characters outside
  // ASCII.
  ASSERT_TRUE(importCsv("PORT.DAT", positionsLayout(),
                        "symbol,kind,longText,shortText\r\n"
                        "IBM,S,\"Big Blue, \"\"Inc\"\"\",100\r\n"
                        "CAFE,B,Café ½ bond,\r\n",
                        error))
      << error;
  // A second import, with LF line ends, adds to the same file instead of replacing its records.
  ASSERT_TRUE(
      importCsv("PORT.DAT", positionsLayout(), "symbol,kind,longText,shortText\nAAPL,S,,\n", error))
      << error;
  // The dump comes out by kind, then symbol: B before S, and AAPL before IBM within S. Text is
  // converted back to UTF-8 and quoted as in the input.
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
  // Searching key 1 for the first value at or after "B" reaches the CAFE record.
  ASSERT_EQ(file->getGreaterOrEqual(1, "B", record, key), recordmanager::kOk);
  // The 22 bytes are the 7-byte symbol, the 1-byte kind and the start of longText. Each non-ASCII
  // character is one code page 437 byte, and each field is blank-padded.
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
      {header + good + "TOOLONGX,03-15-1989,1,,,1,1,\n",
       "line 3, field symbol: \"TOOLONGX\" is 8 characters"},
      {header + good + "IBM,03-16-1989,1,,,1,1\n", "line 3: 7 fields, 8 expected"},
      {header + good + "IBM,3-16-1989,1,,,1,1,\n",
       "line 3, field date: \"3-16-1989\" is not a date in mm-dd-yyyy or yyyy-mm-dd form"},
      {header + good + "IBM,1989/03/16,1,,,1,1,\n",
       "line 3, field date: \"1989/03/16\" is not a date in mm-dd-yyyy or yyyy-mm-dd form"},
      {header + good + "IBM,02-30-1989,1,,,1,1,\n",
       "line 3, field date: \"02-30-1989\" is not a calendar date"},
      {header + good + "IBM,1989-02-30,1,,,1,1,\n",
       "line 3, field date: \"1989-02-30\" is not a calendar date"},
      {header + good + "IBM,03-16-1989,abc,,,1,1,\n",
       "line 3, field quoteA: \"abc\" is not a price; write it as 12, 12.375 or 12 3/8"},
      {header + good + "IBM,03-16-1989,1,12 2/8,,1,1,\n",
       "line 3, field quoteB: \"12 2/8\" has a fraction not in lowest terms"},
      {header + good + "IBM,03-16-1989,1,,,,1,\n",
       "line 3, field quoteD: \"\" is blank, and a price is needed here"},
      {header + good + "IBM,03-16-1989,1,,,1,12345678,\n",
       "line 3, field quoteE: \"12345678\" is too long for a price field of 7 characters"},
      {header + good + "I€,03-16-1989,1,,,1,1,\n",
       "line 3, field symbol: \"€\" has no code page 437 form"},
      {header + good + "\xC1\x81,03-16-1989,1,,,1,1,\n",
       "line 3, field symbol: \"\\xC1\\x81\" holds invalid UTF-8 (bytes C1 81) at character 1"},
      {header + good + "IBM,03-16-1989,1,,,1,1,\xC0\x80\n",
       "line 3, field amount: \"\\xC0\\x80\" holds invalid UTF-8 (bytes C0 80)"},
      {header + good + "IBM,03-16-1989,1,,,1,1,\xED\xA0\x80\n",
       "field amount: \"\\xED\\xA0\\x80\" holds invalid UTF-8 (bytes ED A0 80)"},
      {header + good + "IBM,03-16-1989,1,,,1,1,\xF4\x90\x80\x80\n",
       "field amount: \"\\xF4\\x90\\x80\\x80\" holds invalid UTF-8 (bytes F4 90 80 80)"},
      {header + good + "IBM,03-16-1989,1,,,1,1,\x1B[2J\n",
       "field amount: \"\\x1B[2J\" holds a control character (U+001B) at character 1"},
      {header + good + "IBM,03-16-1989,1,,,,," + std::string(10 << 20, ',') + "\n",
       "line 3, field 16372: the line is longer than 16384 bytes"},
      {header + good + "IBM,03-16-1989,\"" + std::string(10 << 20, 'x') + "\",,,,,\n",
       "line 3, field quoteA: the line is longer than 16384 bytes"},
      {header + good + "IBM,03-16-1989,1,,,1,1," + std::string(5000, '9') + "\n",
       "line 3, field amount: \"9999999999999999999999999999999999999999\"... (5000 bytes) is 5000 "
       "characters long"},
      {header + good + "\"IBM,03-16-1989\n",
       "line 3, field symbol: a quoted field has no closing quote"},
      {header + good + "\"IBM\"x,03-16-1989\n", "line 3, field symbol: a quoted field is followed"},
      {"symbol,date\n" + good, "line 1: the header must be symbol,date,quoteA"},
      {"Date,Close\n03-15-1989,12\n",
       "line 1: a quote file (\"Date,Close\") needs its symbol: give it with --symbol SYM"},
      {"", "the CSV is empty"},
  };
  pf::testing::ScopedTempDir dir;
  std::string error;
  // OLD.DAT first gets one good record, so each refusal can be checked against its bytes.
  ASSERT_TRUE(importCsv("OLD.DAT", historyLayout(), header + good, error)) << error;
  const std::string before = fileBytes("OLD.DAT");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv.substr(0, 200));
    // Each case is tried on the existing OLD.DAT and on the missing NEW.DAT. The first must stay
    // unchanged, and the second must not be created.
    EXPECT_FALSE(importCsv("OLD.DAT", historyLayout(), c.csv, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 500);
    // Errors stay under 300 bytes even for the 10 MiB lines, because a long value is cut short in
    // the message (40 characters, then its length).
    EXPECT_LT(error.size(), 300u);
    EXPECT_NE(error.find("nothing was imported"), std::string::npos);
    EXPECT_FALSE(importCsv("NEW.DAT", historyLayout(), c.csv, error));
  }
  EXPECT_EQ(fileBytes("OLD.DAT"), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}),
            1);  // no NEW.DAT, no leftovers
  // Positions into a file that holds history records are refused by the file's record type.
  EXPECT_FALSE(importCsv("OLD.DAT", positionsLayout(), "symbol,kind,longText,shortText\n", error));
  EXPECT_NE(error.find("holds HistoryRecords"), std::string::npos) << error;
}

// Records put along their key: a second import of the same CSV changes
// no record, a stored day or position is replaced, and within one CSV the
// later line of a key wins.
TEST(PfdataTest, ImportingTwiceLeavesTheFileAsAfterOnce) {
  pf::testing::ScopedTempDir dir;
  const std::string history =
      "symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount\n"
      "IBM,03-15-1989,12 3/8,,,12.5,12,1500\n"
      "IBM,1989-03-16,12.625,,,13,12.25,\n"
      "AAPL,03-15-1989,1234.5678,,,1,1,\n";
  ImportResult result;
  std::string error;
  // The empty symbol means no --symbol was given, so the CSV must carry the history header.
  ASSERT_TRUE(importCsv("HISTORY.DAT", historyLayout(), history, "", result, error)) << error;
  EXPECT_EQ(importSummary("HISTORY.DAT", result),
            "\"HISTORY.DAT\": 3 added, 0 replaced, 1 price rounded to fit");
  // Symbols are collected blank-padded to 7 characters, as they are stored.
  EXPECT_EQ(result.symbols, (std::set<std::string>{"AAPL   ", "IBM    "}));
  const std::string once = dumped("HISTORY.DAT");
  EXPECT_EQ(once,
            "symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount\r\n"
            "AAPL,03-15-1989,1234.57,,,1,1,\r\n"
            "IBM,03-15-1989,12 3/8,,,12.5,12,1500\r\n"
            "IBM,03-16-1989,12.625,,,13,12.25,\r\n");
  ASSERT_TRUE(importCsv("HISTORY.DAT", historyLayout(), history, "", result, error)) << error;
  // The same three lines now replace the three stored records, and the rounding is counted again.
  EXPECT_EQ(importSummary("HISTORY.DAT", result),
            "\"HISTORY.DAT\": 0 added, 3 replaced, 1 price rounded to fit");
  EXPECT_EQ(dumped("HISTORY.DAT"), once);

  // The first line replaces the stored 03-16 record, and the third line then replaces the first.
  // That gives 1 added (03-17) and 2 replaced.
  ASSERT_TRUE(importCsv("HISTORY.DAT", historyLayout(),
                        "symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount\n"
                        "IBM,03-16-1989,1,,,1,1,\n"
                        "IBM,03-17-1989,2,,,2,2,\n"
                        "IBM,03-16-1989,3,,,3,3,\n",
                        "", result, error))
      << error;
  EXPECT_EQ(result.added, 1u);
  EXPECT_EQ(result.replaced, 2u);  // the stored day, then the line before
  EXPECT_EQ(dumped("HISTORY.DAT"),
            "symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount\r\n"
            "AAPL,03-15-1989,1234.57,,,1,1,\r\n"
            "IBM,03-15-1989,12 3/8,,,12.5,12,1500\r\n"
            "IBM,03-16-1989,3,,,3,3,\r\n"
            "IBM,03-17-1989,2,,,2,2,\r\n");

  const std::string positions = "symbol,kind,longText,shortText\nIBM,S,Big Blue,100\n";
  ASSERT_TRUE(importCsv("PORT.DAT", positionsLayout(), positions, error)) << error;
  ASSERT_TRUE(importCsv("PORT.DAT", positionsLayout(), positions, error)) << error;
  // For positions the key is the symbol alone, so a new kind replaces the stored record rather
  // than adding one.
  ASSERT_TRUE(importCsv("PORT.DAT", positionsLayout(),
                        "symbol,kind,longText,shortText\nIBM,Z,Big Blue (sold),\n", error))
      << error;
  EXPECT_EQ(dumped("PORT.DAT"), "symbol,kind,longText,shortText\r\nIBM,Z,Big Blue (sold),\r\n");
}

TEST(PfdataTest, QuoteFilesMapByHeaderNameOntoHistory) {
  struct Case {
    std::string csv;
    std::string dump;  // the records' lines; empty when refused
    std::string error;
  };
  // Columns are matched by name in any case and order. Without High and Low, the Close also fills
  // quoteD and quoteE. A decimal too long for 7 characters is rounded to fit: 185.639999 becomes
  // 185.640.
  const std::vector<Case> cases = {
      {"Date,Open,High,Low,Close,Adj Close,Volume\r\n"
       "2024-01-02,185.559998,186.860001,182.350006,185.639999,184.9,82488700\r\n",
       "AAPL,01-02-2024,185.640,185.560,,186.860,182.350,82488700\r\n", ""},
      {"close,DATE\n12 3/8,01-03-2024\n", "AAPL,01-03-2024,12 3/8,,,12 3/8,12 3/8,\r\n", ""},
      {"Date,Close/Last,Volume,Open,High,Low\n2024-01-04,10,,9,11,8\n",
       "AAPL,01-04-2024,10,9,,11,8,\r\n", ""},
      {"Date,Close,Volume\n2024-01-02,10,many\n", "",
       "line 2, field Volume: \"many\" is not a number"},
      {"Date,Open,Close\n2024-01-02,null,10\n", "", "line 2, field Open: \"null\" is not a price"},
      {"Date,Close\n2024-01-02,\n", "", "line 2, field Close: \"\" is blank"},
      {"Date,High,Low\n2024-01-02,1,1\n", "", "line 1: a quote file needs a Close column"},
      {"Date,Close,Last\n", "", "line 1: columns \"Close\" and \"Last\" would both fill quoteA"},
      {"Date,Close\n2024-01-02,1,2\n", "", "line 2: 3 fields, 2 expected"},
      {"Date,Close,\x1B[2J\n2024-01-02,1,\"x\n", "",
       "line 2, field \"\\x1B[2J\": a quoted field has no closing quote"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv);
    pf::testing::ScopedTempDir dir;
    ImportResult result;
    std::string error;
    // Every case imports for the symbol AAPL. The call must succeed exactly when no error is
    // expected.
    EXPECT_EQ(importCsv("HISTORY.DAT", historyLayout(), c.csv, "AAPL", result, error),
              c.error.empty());
    if (c.error.empty()) {
      EXPECT_EQ(dumped("HISTORY.DAT"),
                "symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount\r\n" + c.dump);
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  pf::testing::ScopedTempDir dir;
  ImportResult result;
  std::string error;
  // A symbol longer than the 7-character field is refused even when the quote file has no data
  // line.
  EXPECT_FALSE(
      importCsv("HISTORY.DAT", historyLayout(), "Date,Close\n", "TOOLONGX", result, error));
  EXPECT_NE(error.find("--symbol \"TOOLONGX\" is 8 characters"), std::string::npos) << error;
  // A quote file maps only onto history, so a positions import with a symbol is refused.
  EXPECT_FALSE(importCsv("PORT.DAT", positionsLayout(), "Date,Close\n", "IBM", result, error));
  EXPECT_NE(error.find("only history"), std::string::npos) << error;
}

TEST(PfdataTest, DashImportsStandardInput) {
  pf::testing::ScopedTempDir dir;
  dir.writeFile("q.csv", "Date,Close\n2024-01-02,10\n");
  // Standard input is switched to q.csv with dup2 and restored from the saved descriptor
  // afterwards, so later tests keep the real input.
  const int saved = ::dup(STDIN_FILENO);
  const int csv = ::open("q.csv", O_RDONLY);
  ASSERT_GE(::dup2(csv, STDIN_FILENO), 0);
  ImportResult result;
  std::string error;
  const bool imported = importCsvFile("HISTORY.DAT", historyLayout(), "-", "IBM", result, error);
  // The second call reads the same stdin, already at its end, so it sees an empty CSV. With no
  // symbol given, it is refused.
  const bool refused = !importCsvFile("HISTORY.DAT", historyLayout(), "-", "", result, error);
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  ::close(csv);
  EXPECT_TRUE(imported);
  EXPECT_TRUE(refused);
  EXPECT_EQ(error.substr(0, 36), "standard input: the CSV is empty; it");
  // The refused second call left `added` at the first import's 1.
  EXPECT_EQ(result.added, 1u);
}

TEST(PfdataTest, ACsvThatIsADirectoryOrNeverEndsIsRefusedAtOnce) {
  pf::testing::ScopedTempDir dir;
  std::filesystem::create_directory("csv");
  std::string error;
  ImportResult result;
  // A directory given as the CSV is refused before any read.
  EXPECT_FALSE(importCsvFile("HISTORY.DAT", historyLayout(), "csv", "", result, error));
  EXPECT_EQ(error, "\"csv\" is a directory, not a CSV file; nothing was imported");
  // /dev/zero never ends. The import stops at the line limit instead of reading forever, and no
  // HISTORY.DAT is created.
  EXPECT_FALSE(importCsvFile("HISTORY.DAT", historyLayout(), "/dev/zero", "", result, error));
  EXPECT_EQ(error.substr(0, 48), "\"/dev/zero\": line 1, field symbol: the line is l");
  EXPECT_FALSE(std::filesystem::exists("HISTORY.DAT"));
  std::FILE* out = std::tmpfile();
  EXPECT_FALSE(dumpCsv("csv", out, error));
  std::fclose(out);
  EXPECT_NE(error.find("it is a directory, not a file"), std::string::npos) << error;
}

TEST(PfdataTest, DemoSuiteHasConfigPositionsAndHistoryThatFitTheirFields) {
  pf::testing::ScopedTempDir dir;
  // Only STOCK11.SCR is present in the screen directory. The missing KVRFILES.SCR is named in a
  // warning, and the present image is checked to have been copied.
  dir.writeFile("STOCK11.SCR", std::string(4007, 'x'));
  std::string warnings, error;
  ASSERT_TRUE(makeDemoSuite("demo", dir.path(), warnings, error)) << error;
  EXPECT_NE(warnings.find("KVRFILES.SCR"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory("demo/charts"));
  EXPECT_TRUE(std::filesystem::exists("demo/STOCK11.SCR"));
  std::string charts = (std::filesystem::current_path() / "demo" / "charts").string();
  // CONFIG.DAT holds CRLF lines, the last being the absolute charts directory inside the new
  // suite.
  EXPECT_EQ(dir.readFile("demo/CONFIG.DAT"),
            "PORTFOLIO SUITE DEMO\r\nDEMO USER\r\n1.0\r\nC\r\n" + charts + "\r\n");

  // Whole units of one to three digits, an optional fraction whose denominator is a power of two
  // up to 64, then blank padding to fill the field.
  const std::regex price(R"(\d{1,3}( \d{1,2}/(2|4|8|16|32|64))? *)");
  const std::vector<std::string> history = demoHistory();
  EXPECT_GT(history.size(), 40000u);
  for (const std::string& record : history) {
    ASSERT_EQ(record.size(), 63u);
    ASSERT_TRUE(recordmanager::isCalendarDate(record.substr(7, 10))) << record;
    // Offsets 17, 24, 31, 38 and 45: the five 7-byte quotes after the 7-byte symbol and 10-byte
    // date.
    for (std::size_t at = 17; at < 52; at += 7)
      ASSERT_TRUE(std::regex_match(record.substr(at, 7), price)) << record;
  }
  // priceText counts in sixty-fourths. 12*64+24 is 12 and 24/64, reduced to 3/8, and 64+44 is 1
  // and 44/64, reduced to 11/16.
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
    // A link is recorded by its target and not followed, and a directory as "dir". Comparing two
    // maps then shows any entry created, changed or redirected.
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
  // The existing CONFIG.DAT makes demo refuse. The whole tree is then compared to show that no
  // byte changed.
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
  // A FIFO as a screen image must be reported in a warning, not opened and waited on.
  ASSERT_EQ(::mkfifo("screens/KVRFILES.SCR", 0644), 0);
  dir.writeFile("victim", "keep");
  int kind = 0;
  for (const char* name :
       {"CONFIG.DAT", "PORT.DAT", "HISTORY.DAT", "STOCK11.SCR", "KVRFILES.SCR", "PFMENU.SCR"}) {
    // Each name is planted as a link to an existing file, as a dangling link, and as a plain file,
    // each in its own fresh directory.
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
      // The directory still holds only the planted entry, so nothing was written beside it.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(demo), {}), 1);
    }
  }
  // The link target was not overwritten, and the dangling link's target was not created.
  EXPECT_EQ(dir.readFile("victim"), "keep");
  EXPECT_FALSE(dir.exists("missing"));
  std::string warnings, error;
  // With nothing planted, the demo succeeds and copies the regular screen image while warning
  // about the FIFO.
  ASSERT_TRUE(makeDemoSuite("fresh", "screens", warnings, error)) << error;
  EXPECT_EQ(dir.readFile("fresh/STOCK11.SCR"), "image");
  EXPECT_NE(warnings.find("KVRFILES.SCR\" not copied: it is not a regular file"), std::string::npos)
      << warnings;
}

}  // namespace
}  // namespace pf::pfdata
