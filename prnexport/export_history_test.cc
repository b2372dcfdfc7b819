#include "prnexport/export_history.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "prnexport/prnexport_harness.h"
#include "prnexport/program_run.h"

namespace pf::prnexport {
namespace {

using namespace testing;
using platform::ShownColours;
using platform::Tone;

HistoryRow record(const std::string& symbol, const std::string& date, const std::string& amount) {
  return {symbol, date, "10", "10 1/2", "11", amount};
}

// The line of record(symbol, date, amount) for a date mm-dd-yyyy.
std::string lineOf(const std::string& date, const std::string& amountText) {
  std::string line(60, ' ');
  line.replace(0, 6, date.substr(8, 2) + date.substr(0, 2) + date.substr(3, 2));
  line.replace(10, 6, "10.500");
  line.replace(22, 2, "11");
  line.replace(34, 2, "10");
  line.replace(47, amountText.size(), amountText);
  return line + "\r\n";
}

const std::vector<HistoryRow> kHistory = {
    record("AAA", "01-02-1989", "100"),
    record("AAA", "01-03-1989", "200"),
    record("CCC", "02-01-1990", "1.5"),
    record("DDD", "12-31-1999", ""),
};

class ExportHistoryTest : public ::testing::Test {
 protected:
  Harness h;
  const Tone kBeep{500, 2};
};

TEST_F(ExportHistoryTest, AllSymbolsSkipsOneWithoutHistory) {
  h.writeSuite({{"AAA", "S"}, {"BBB", "S"}, {"CCC", "B"}}, kHistory);
  h.keys({kEnter, kEsc});
  EXPECT_EQ(h.run().successor, "PFMENU");
  EXPECT_EQ(h.exported("AAA.PRN"), lineOf("01-02-1989", " 100") + lineOf("01-03-1989", " 200"));
  EXPECT_EQ(h.exported("BBB.PRN"), "");
  EXPECT_FALSE(h.tm.dir.exists("out/BBB.PRN"));
  // CCC's run ends at DDD's record, which is not written.
  EXPECT_EQ(h.exported("CCC.PRN"), lineOf("02-01-1990", " 1.5"));
  EXPECT_EQ(h.tones(), (std::vector<Tone>{kBeep, kBeep}));
}

TEST_F(ExportHistoryTest, AnnouncesEachFile) {
  h.writeSuite({{"AAA", "S"}}, kHistory);
  h.keys({kDown, kEnter});
  EXPECT_THROW(h.run(), platform::KeysExhausted);
  EXPECT_EQ(h.text(25, 5, 33), "Creating .PRN file(s) for Varnock");
  EXPECT_EQ(h.colours(25, 5), (ShownColours{12, 0, false}));
  EXPECT_EQ(h.text(25, 45, 11), "AAA    .PRN");
  EXPECT_EQ(h.colours(25, 45), (ShownColours{14, 0, false}));
}

TEST_F(ExportHistoryTest, LastRecordOfTheFileGivesAOneLineFile) {
  h.writeSuite({{"DDD", "S"}}, kHistory);
  h.keys({kDown, kEnter, kEsc});
  h.run();
  EXPECT_EQ(h.exported("DDD.PRN"), lineOf("12-31-1999", " 0"));
}

TEST_F(ExportHistoryTest, ReplacesAnExistingFile) {
  h.writeSuite({{"DDD", "S"}}, kHistory);
  h.tm.dir.writeFile("out/DDD.PRN", std::string(1000, 'x'));
  h.keys({kDown, kEnter, kDown, kEnter, kEsc});
  h.run();
  EXPECT_EQ(h.exported("DDD.PRN"), lineOf("12-31-1999", " 0"));
}

// The export's last words stay on row 25 until the user's next key.
TEST_F(ExportHistoryTest, NoHistoryMessageStaysUntilTheNextKey) {
  h.writeSuite({{"BBB", "S"}}, kHistory);
  int waits = 0;
  h.tm.backend.onWait = [&] {
    if (++waits != 3) return;  // the wait on the second selection screen
    EXPECT_EQ(h.row(25), "No history for Stock/Bond BBB");
    EXPECT_EQ(h.colours(25, 1), (ShownColours{15, 0, false}));
    EXPECT_EQ(h.text(10, 11, 7), "**ALL**");  // the grid is painted
  };
  h.keys({kDown, kEnter, "x"});
  EXPECT_THROW(h.run(), platform::KeysExhausted);
  EXPECT_GE(waits, 3);
  EXPECT_EQ(h.row(25), "");
  EXPECT_EQ(h.colours(25, 1).background, 0);
  EXPECT_FALSE(h.tm.dir.exists("out/BBB.PRN"));
  EXPECT_EQ(h.tones(), (std::vector<Tone>{kBeep}));
}

TEST_F(ExportHistoryTest, SymbolThatCannotNameAFile) {
  h.writeSuite({{"../X", "S"}, {"AAA", "S"}}, kHistory);
  h.writeHistory({record("../X", "01-01-1990", "1")});
  // **ALL**: skipped silently, the others exported; then the symbol alone:
  // reported, and nothing written anywhere.
  h.keys({kEnter, kDown, kEnter});
  EXPECT_THROW(h.run(), platform::KeysExhausted);
  EXPECT_NE(h.exported("AAA.PRN"), "");
  EXPECT_EQ(h.row(25), "Symbol ../X    cannot name a file, no .PRN file written");
  EXPECT_EQ(h.tones(), (std::vector<Tone>{kBeep, kBeep}));
  EXPECT_FALSE(std::filesystem::exists(h.exportDir() + "/../X.PRN"));
  EXPECT_FALSE(std::filesystem::exists(h.tm.dir.path() + "/../X.PRN"));
}

// The drive E: holds only the root, so an empty exportDir writes there.
TEST_F(ExportHistoryTest, EmptyExportDirWritesToTheDrivesRoot) {
  h.writeSuite({{"AAA", "S"}}, kHistory);
  h.tm.drives.mount('E', h.exportDir());
  h.tm.dir.writeFile("CONFIG.DAT", "a,b,c,E,\r\n");
  h.keys({kEnter, kEsc});
  h.run();
  EXPECT_NE(h.exported("AAA.PRN"), "");
}

TEST_F(ExportHistoryTest, AllSymbolsCoversPositionsBeyondTheGrid) {
  std::vector<PositionRow> positions;
  for (int i = 0; i < 80; ++i) positions.push_back({"S" + std::to_string(100 + i), "S"});
  h.writeSuite(positions, {record("S179", "05-06-1991", "7")});
  h.keys({kEnter, kEsc});
  h.run();
  EXPECT_EQ(h.state.symbolCount(), 81);
  EXPECT_EQ(h.exported("S179.PRN"), lineOf("05-06-1991", " 7"));
}

// The running index moves past entry 32,767 without wrapping.
TEST_F(ExportHistoryTest, AllSymbolsOverALongList) {
  constexpr int kListed = 40000;
  auto symbolOf = [](int i) { return "S" + std::to_string(100000 + i); };
  h.writeSuite(
      {{symbolOf(1), "S"}},
      {record(symbolOf(1), "01-02-1989", "1"), record(symbolOf(32767), "01-02-1989", "2"),
       record(symbolOf(32768), "01-02-1989", "3"), record(symbolOf(kListed), "01-02-1989", "4")});
  const auto ended = h.runStep([&] {
    readConfiguration(h.state);
    openRecordFiles(h.state);
    h.state.symbolList.assign(1, kAllSymbols);
    for (int i = 1; i <= kListed; ++i) h.state.symbolList.push_back(symbolOf(i));
    h.state.selectedIndex = 1;
    exportHistory(h.state);
  });
  EXPECT_FALSE(ended);
  EXPECT_EQ(h.state.selectedIndex, kListed + 2);
  for (int i : {1, 32767, 32768, kListed}) EXPECT_NE(h.exported(symbolOf(i) + ".PRN"), "") << i;
  EXPECT_EQ(h.tones().size(), 4u);
}

// Fails the `failOn`-th Get Next on HISTORY.DAT with `status`.
class FailingGetNext : public RecordServiceWrapper {
 public:
  FailingGetNext(RecordService& target, int failOn, recordmanager::Status status)
      : RecordServiceWrapper(target), failOn_(failOn), status_(status) {}
  recordmanager::Status call(std::uint16_t operation, std::string& block, char* data,
                             std::uint16_t& length, std::string& key,
                             std::int16_t keyNumber) override {
    if (operation == recordmanager::kGetNext && length == HistoryRecord::kLength &&
        ++getNexts_ == failOn_) {
      return status_;
    }
    return target_.call(operation, block, data, length, key, keyNumber);
  }

 private:
  int failOn_;
  recordmanager::Status status_;
  int getNexts_ = 0;
};

// Fails the first read (Get Greater or Equal) of `symbol` with `status`.
class FailingFirstRead : public RecordServiceWrapper {
 public:
  FailingFirstRead(RecordService& target, std::string symbol, recordmanager::Status status)
      : RecordServiceWrapper(target), symbol_(std::move(symbol)), status_(status) {}
  recordmanager::Status call(std::uint16_t operation, std::string& block, char* data,
                             std::uint16_t& length, std::string& key,
                             std::int16_t keyNumber) override {
    if (operation == recordmanager::kGetGreaterOrEqual && key.starts_with(symbol_)) return status_;
    return target_.call(operation, block, data, length, key, keyNumber);
  }

 private:
  std::string symbol_;
  recordmanager::Status status_;
};

TEST_F(ExportHistoryTest, GetNextFailureEndsTheWholeExport) {
  h.writeSuite({{"AAA", "S"}, {"BBB", "S"}, {"CCC", "S"}},
               {record("AAA", "01-02-1989", "1"), record("AAA", "01-03-1989", "2"),
                record("BBB", "01-02-1989", "3"), record("BBB", "01-03-1989", "4"),
                record("BBB", "01-04-1989", "5"), record("CCC", "01-02-1989", "6")});
  // AAA takes Get Nexts 1 and 2; BBB's second one fails.
  FailingGetNext failing(h.records, 4, recordmanager::kDataBufferTooShort);
  h.state.recordManager = &failing;
  int waits = 0;
  h.tm.backend.onWait = [&] {
    if (++waits != 2) return;  // the key the message waits for
    EXPECT_EQ(h.text(25, 5, 44), "ERROR on GET NEXT for HISTORY.DAT, RC =  22 ");
    EXPECT_EQ(h.colours(25, 5), (ShownColours{12, 0, false}));
  };
  h.keys({kEnter, "x", kEsc});
  EXPECT_EQ(h.run().successor, "PFMENU");
  EXPECT_EQ(waits, 3);
  EXPECT_EQ(h.exported("BBB.PRN"), lineOf("01-02-1989", " 3") + lineOf("01-03-1989", " 4"));
  EXPECT_FALSE(h.tm.dir.exists("out/CCC.PRN"));
}

// A first read that fails is reported and ends the export; "not found"
// and "end of file" mean no history.
TEST_F(ExportHistoryTest, FailedFirstReadEndsTheWholeExport) {
  h.writeSuite({{"AAA", "S"}, {"CCC", "S"}, {"DDD", "S"}}, kHistory);
  FailingFirstRead failing(h.records, "CCC", recordmanager::kFileInUse);
  h.state.recordManager = &failing;
  int waits = 0;
  h.tm.backend.onWait = [&] {
    if (++waits != 2) return;  // the key the message waits for
    EXPECT_EQ(h.text(25, 5, 47), "ERROR on GET GREATER for HISTORY.DAT, RC =  85 ");
    EXPECT_EQ(h.colours(25, 5), (ShownColours{12, 0, false}));
  };
  h.keys({kEnter, "x", kEsc});
  EXPECT_EQ(h.run().successor, "PFMENU");
  EXPECT_EQ(waits, 3);
  EXPECT_EQ(h.exported("AAA.PRN"), lineOf("01-02-1989", " 100") + lineOf("01-03-1989", " 200"));
  EXPECT_FALSE(h.tm.dir.exists("out/CCC.PRN"));
  EXPECT_FALSE(h.tm.dir.exists("out/DDD.PRN"));
  EXPECT_EQ(h.row(25), "");
}

TEST_F(ExportHistoryTest, FirstReadNotFoundIsNoHistory) {
  for (auto status : {recordmanager::kKeyNotFound, recordmanager::kEndOfFile}) {
    Harness fresh;
    fresh.writeSuite({{"AAA", "S"}, {"CCC", "S"}, {"DDD", "S"}}, kHistory);
    FailingFirstRead failing(fresh.records, "CCC", status);
    fresh.state.recordManager = &failing;
    fresh.keys({kEnter, kEsc});
    EXPECT_EQ(fresh.run().successor, "PFMENU");
    EXPECT_FALSE(fresh.tm.dir.exists("out/CCC.PRN")) << status;
    EXPECT_NE(fresh.exported("DDD.PRN"), "") << status;
    EXPECT_EQ(fresh.tones().size(), 2u) << status;  // AAA and DDD announced, nothing else
  }
}

// Each file is written under a temporary name: an export that does not
// finish leaves the earlier file whole and nothing that looks like a .PRN.
TEST_F(ExportHistoryTest, DiskFullKeepsTheEarlierFileWhole) {
  h.writeSuite({{"AAA", "S"}}, kHistory);
  h.tm.dir.writeFile("out/AAA.PRN", "earlier\r\n");
  for (const char* failing : {"write", "flush", "rename"}) {
    h.files.fault = [&](std::string_view operation, std::string_view) {
      return operation == failing ? platform::kDiskFull : platform::kNoError;
    };
    h.keys({kDown, kEnter});
    const auto ended = h.run();
    EXPECT_EQ(ended.successor, "") << failing;
    EXPECT_EQ(ended.lastWords.back(), "ERROR # =  61 ") << failing;
    EXPECT_EQ(h.exported("AAA.PRN"), "earlier\r\n") << failing;
    EXPECT_EQ(std::filesystem::directory_iterator(h.exportDir())->path().filename(), "AAA.PRN");
  }
}

// Every file is durable before its rename; the directory is written out
// once, after the last rename of the export, and a failure to do so ends
// the program naming the directory.
TEST_F(ExportHistoryTest, DirectoryMadeDurableOnceAfterTheLastRename) {
  h.writeSuite({{"AAA", "S"}, {"CCC", "S"}}, kHistory);
  std::vector<std::string> calls;
  h.files.fault = [&](std::string_view operation, std::string_view path) {
    if (operation == "flush" || operation == "rename" || operation == "sync") {
      if (path.ends_with('\\')) path.remove_suffix(1);
      calls.push_back(std::string(operation) + " " +
                      std::string(path.substr(path.rfind('\\') + 1)));
    }
    return operation == "sync" ? platform::kDiskFull : platform::kNoError;
  };
  h.keys({kEnter});
  const auto ended = h.run();
  EXPECT_EQ(calls, (std::vector<std::string>{"flush AAA.PR~", "rename AAA.PRN", "flush CCC.PR~",
                                             "rename CCC.PRN", "sync out"}));
  const std::vector<std::string> lines = {
      "DEVICE  =  0  " + pf::testing::dosPathOf(h.exportDir()) + "\\", "ERROR # =  61 "};
  EXPECT_EQ(ended.lastWords, lines);
}

// A run killed while it wrote leaves its temporary, which is no .PRN and
// which the next export of the symbol replaces.
TEST_F(ExportHistoryTest, LeftoverOfAKilledRunIsReplaced) {
  struct Killed {};
  h.writeSuite({{"AAA", "S"}}, kHistory);
  h.tm.dir.writeFile("out/AAA.PRN", "earlier\r\n");
  h.files.fault = [](std::string_view operation, std::string_view) -> platform::ErrorNumber {
    if (operation == "flush") throw Killed{};
    return platform::kNoError;
  };
  h.keys({kDown, kEnter});
  EXPECT_THROW(h.run(), Killed);
  EXPECT_EQ(h.exported("AAA.PRN"), "earlier\r\n");
  EXPECT_TRUE(h.tm.dir.exists("out/AAA.PR~"));

  Harness next;
  next.writeSuite({{"AAA", "S"}}, kHistory);
  next.tm.dir.writeFile("out/AAA.PR~", std::string(5000, 'x'));
  next.keys({kDown, kEnter, kEsc});
  next.run();
  EXPECT_EQ(next.exported("AAA.PRN"), lineOf("01-02-1989", " 100") + lineOf("01-03-1989", " 200"));
  EXPECT_FALSE(next.tm.dir.exists("out/AAA.PR~"));
}

// The export directory removed between two files of "**ALL**": the next
// file cannot be created and the program ends naming it.
TEST_F(ExportHistoryTest, ExportDirectoryVanishingEndsTheProgram) {
  h.writeSuite({{"AAA", "S"}, {"CCC", "S"}}, kHistory);
  h.files.fault = [&](std::string_view operation, std::string_view path) {
    if (operation == "create" && path.find("CCC") != std::string_view::npos) {
      std::filesystem::remove_all(h.exportDir());
    }
    return platform::kNoError;
  };
  h.keys({kEnter});
  const auto ended = h.run();
  EXPECT_EQ(ended.successor, "");
  const std::vector<std::string> lines = {
      "DEVICE  =  0  " + pf::testing::dosPathOf(h.exportDir()) + "\\CCC.PRN", "ERROR # =  76 "};
  EXPECT_EQ(ended.lastWords, lines);
}

}  // namespace
}  // namespace pf::prnexport
