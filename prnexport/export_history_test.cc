#include "prnexport/export_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "prnexport/prnexport_harness.h"
#include "prnexport/program_end.h"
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

// The new file takes the place and the permissions of the earlier one.
TEST_F(ExportHistoryTest, ReplacesAnExistingFileKeepingItsMode) {
  namespace fs = std::filesystem;
  h.writeSuite({{"DDD", "S"}}, kHistory);
  h.tm.dir.writeFile("out/DDD.PRN", std::string(1000, 'x'));
  const fs::path prn = h.exportDir() + "/DDD.PRN";
  fs::permissions(prn, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  h.keys({kDown, kEnter, kDown, kEnter, kEsc});
  h.run();
  EXPECT_EQ(h.exported("DDD.PRN"), lineOf("12-31-1999", " 0"));
  EXPECT_EQ(fs::status(prn).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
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

// Such a symbol is reported, and nothing is written anywhere: in
// "**ALL**" without a wait, the others exported; alone, as its export.
TEST_F(ExportHistoryTest, SymbolThatCannotNameAFile) {
  h.writeSuite({{"../X", "S"}, {"AAA", "S"}, {"Z?Z", "S"}}, kHistory);
  h.writeHistory({record("../X", "01-01-1990", "1"), record("AAA", "01-02-1989", "1"),
                  record("Z?Z", "01-01-1990", "1")});
  int waits = 0;
  h.tm.backend.onWait = [&] {
    if (++waits != 2) return;  // the selection screen after "**ALL**"
    EXPECT_EQ(h.row(25), "Symbol Z?Z     cannot name a file, no .PRN file written");
    EXPECT_EQ(h.colours(25, 1), (ShownColours{15, 0, false}));
    EXPECT_EQ(h.tones(), (std::vector<Tone>{kBeep, kBeep, kBeep}));
  };
  h.keys({kEnter, kDown, kEnter});
  EXPECT_THROW(h.run(), platform::KeysExhausted);
  EXPECT_EQ(waits, 4);
  EXPECT_NE(h.exported("AAA.PRN"), "");
  EXPECT_EQ(h.row(25), "Symbol ../X    cannot name a file, no .PRN file written");
  EXPECT_EQ(h.tones(), (std::vector<Tone>{kBeep, kBeep, kBeep, kBeep}));
  EXPECT_FALSE(std::filesystem::exists(h.exportDir() + "/../X.PRN"));
  EXPECT_FALSE(std::filesystem::exists(h.tm.dir.path() + "/../X.PRN"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(h.exportDir()), {}), 1);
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

// A host path written with "/" names the directory on C:, the host's
// root, as "\" does; a missing one is the same error as a missing DOS one.
TEST(ExportDirAsHostPathTest, ExportsThereOrEndsAsForADosPath) {
  struct Case {
    std::string exportDir;  // after the test's directory
    std::string error;      // "" when exported
  } cases[] = {
      {"/my.charts", ""},  // a dot in a directory's name is no extension of the file's
      {"//out/../my.charts/", ""},
      {"\\my.charts", ""},
      {"/missing", "76"},
  };
  for (const Case& c : cases) {
    Harness h;
    h.writeSuite({{"AAA", "S"}}, kHistory);
    const std::string exportDir = h.tm.dir.path() + c.exportDir;
    std::filesystem::create_directory(h.tm.dir.path() + "/my.charts");
    h.tm.dir.writeFile("CONFIG.DAT", "a,b,c\r\nC," + exportDir + "\r\n");
    h.keys({kDown, kEnter, kEsc});
    const auto ended = h.run();
    if (c.error.empty()) {
      EXPECT_EQ(ended.successor, "PFMENU") << c.exportDir;
      EXPECT_EQ(h.tm.dir.readFile("my.charts/AAA.PRN"),
                lineOf("01-02-1989", " 100") + lineOf("01-03-1989", " 200"))
          << c.exportDir;
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator("my.charts"), {}), 1);
    } else {
      const std::vector<std::string> lines = {"DEVICE  =  0  C:" + exportDir + "/AAA.PRN",
                                              "ERROR # =  " + c.error + " "};
      EXPECT_EQ(ended.lastWords, lines);
    }
  }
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
auto failingGetNext(int failOn, recordmanager::Status status) {
  return
      [=](std::string_view file, recordmanager::Operation operation, int call, std::string_view) {
        const bool fails =
            file == "HISTORY.DAT" && operation == recordmanager::kGetNext && call == failOn;
        return fails ? status : recordmanager::kOk;
      };
}

// Fails the first read (Get Greater or Equal) of `symbol` with `status`.
auto failingFirstRead(std::string symbol, recordmanager::Status status) {
  return [=](std::string_view file, recordmanager::Operation operation, int, std::string_view key) {
    const bool first = file == "HISTORY.DAT" && operation == recordmanager::kGetGreaterOrEqual &&
                       key.starts_with(symbol);
    return first ? status : recordmanager::kOk;
  };
}

TEST_F(ExportHistoryTest, GetNextFailureEndsTheWholeExport) {
  h.writeSuite({{"AAA", "S"}, {"BBB", "S"}, {"CCC", "S"}},
               {record("AAA", "01-02-1989", "1"), record("AAA", "01-03-1989", "2"),
                record("BBB", "01-02-1989", "3"), record("BBB", "01-03-1989", "4"),
                record("BBB", "01-04-1989", "5"), record("CCC", "01-02-1989", "6")});
  // AAA takes Get Nexts 1 and 2; BBB's second one fails.
  h.records.fault = failingGetNext(4, recordmanager::kDataBufferTooShort);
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
  h.records.fault = failingFirstRead("CCC", recordmanager::kFileInUse);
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
    fresh.records.fault = failingFirstRead("CCC", status);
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
  for (const char* failing : {"write", "writeback", "startflush", "flush", "rename"}) {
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

// Every file is durable before its rename, and the disk writes one file
// while the next is written: a file's write-back starts when it is whole,
// and it is made durable and renamed after the next one is whole; their
// syncs run together. The
// directory is written out once, after the last rename of the export,
// and a failure to do so ends the program naming the directory.
TEST_F(ExportHistoryTest, DirectoryMadeDurableOnceAfterTheLastRename) {
  h.writeSuite({{"AAA", "S"}, {"CCC", "S"}}, kHistory);
  std::vector<std::string> calls;
  h.files.fault = [&](std::string_view operation, std::string_view path) {
    const bool exportFile = path.ends_with(".PRN") && operation != "write";
    if (exportFile || operation == "sync") {
      if (path.ends_with('\\')) path.remove_suffix(1);
      calls.push_back(std::string(operation) + " " +
                      std::string(path.substr(path.rfind('\\') + 1)));
    }
    return operation == "sync" ? platform::kDiskFull : platform::kNoError;
  };
  h.keys({kEnter});
  const auto ended = h.run();
  EXPECT_EQ(calls,
            (std::vector<std::string>{
                "create AAA.PRN", "writeback AAA.PRN", "create CCC.PRN", "writeback CCC.PRN",
                "startflush AAA.PRN", "startflush CCC.PRN", "flush AAA.PRN", "close AAA.PRN",
                "rename AAA.PRN", "flush CCC.PRN", "close CCC.PRN", "rename CCC.PRN", "sync out"}));
  const std::vector<std::string> lines = {
      "DEVICE  =  0  " + pf::testing::dosPathOf(h.exportDir()) + "\\", "ERROR # =  61 "};
  EXPECT_EQ(ended.lastWords, lines);
}

// However many symbols "**ALL**" exports, at most kFilesInFlight whole
// files wait to be made durable, and each is durable before its rename.
TEST_F(ExportHistoryTest, FilesWaitingToBeMadeDurableAreBounded) {
  constexpr int kSymbols = 2 * static_cast<int>(kFilesInFlight) + 3;
  std::vector<PositionRow> positions;
  std::vector<HistoryRow> history;
  for (int i = 0; i < kSymbols; ++i) {
    positions.push_back({"S" + std::to_string(100 + i), "S"});
    history.push_back(record("S" + std::to_string(100 + i), "01-02-1989", "1"));
  }
  h.writeSuite(positions, history);
  int open = 0;
  int mostOpen = 0;
  std::set<std::string> durable;
  h.files.fault = [&](std::string_view operation, std::string_view path) {
    if (!path.ends_with(".PRN")) return platform::kNoError;
    if (operation == "create") mostOpen = std::max(mostOpen, ++open);
    if (operation == "close") --open;
    if (operation == "flush") durable.insert(std::string(path));
    if (operation == "rename") {
      EXPECT_TRUE(durable.contains(std::string(path))) << path;
    }
    return platform::kNoError;
  };
  h.keys({kEnter, kEsc});
  EXPECT_EQ(h.run().successor, "PFMENU");
  EXPECT_EQ(mostOpen, static_cast<int>(kFilesInFlight));
  EXPECT_EQ(open, 0);
  EXPECT_EQ(durable.size(), static_cast<std::size_t>(kSymbols));
  EXPECT_EQ(h.exported("S" + std::to_string(100 + kSymbols - 1) + ".PRN"),
            lineOf("01-02-1989", " 1"));
}

// Names in the export directory that match the temporaries' pattern.
std::vector<std::string> temporariesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& file : std::filesystem::directory_iterator(directory)) {
    const std::string name = file.path().filename();
    if (name.ends_with(".PR~")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A file made durable and renamed only after the next one is written: its
// failure still names its own .PRN file, and no temporary of either file
// is left.
TEST_F(ExportHistoryTest, AFailedDeferredSyncOrRenameNamesItsOwnFile) {
  struct Case {
    const char* operation;
    const char* file;
    const char* renamed;  // the file renamed before the failure, if any
  };
  for (const Case& c : {Case{"startflush", "CCC.PRN", ""}, Case{"flush", "AAA.PRN", ""},
                        Case{"close", "AAA.PRN", ""}, Case{"rename", "CCC.PRN", "AAA.PRN"}}) {
    Harness fresh;
    fresh.writeSuite({{"AAA", "S"}, {"CCC", "S"}, {"DDD", "S"}}, kHistory);
    for (const char* name : {"AAA.PRN", "CCC.PRN"}) {
      fresh.tm.dir.writeFile(std::string("out/") + name, "earlier\r\n");
    }
    fresh.files.fault = [&](std::string_view operation, std::string_view path) {
      return operation == c.operation && path.ends_with(c.file) ? platform::kDiskFull
                                                                : platform::kNoError;
    };
    fresh.keys({kEnter});
    const auto ended = fresh.run();
    const std::vector<std::string> lines = {
        "DEVICE  =  0  " + pf::testing::dosPathOf(fresh.exportDir()) + "\\" + c.file,
        "ERROR # =  61 "};
    EXPECT_EQ(ended.lastWords, lines) << c.operation;
    EXPECT_EQ(temporariesIn(fresh.exportDir()), std::vector<std::string>{}) << c.operation;
    EXPECT_EQ(fresh.exported(c.file), "earlier\r\n") << c.operation;
    if (*c.renamed) {
      EXPECT_NE(fresh.exported(c.renamed), "earlier\r\n") << c.operation;
    }
    EXPECT_FALSE(fresh.tm.dir.exists("out/DDD.PRN")) << c.operation;
  }
}

// Ctrl-C at a prompt of the trap while one file waits to be made durable
// and the next is being written: the program's end removes both.
TEST_F(ExportHistoryTest, CtrlCLeavesNoTemporaryBehind) {
  h.writeSuite({{"AAA", "S"}, {"CCC", "S"}}, kHistory);
  h.tm.dir.writeFile("out/AAA.PRN", "earlier\r\n");
  h.files.fault = [&](std::string_view operation, std::string_view path) {
    return operation == "write" && path.ends_with("CCC.PRN") ? platform::kDiskNotReady
                                                             : platform::kNoError;
  };
  h.keys({kEnter, std::string(console::kCtrlC)});
  const auto ended = h.run();
  EXPECT_EQ(ended.exitStatus, console::kInterruptedStatus);
  EXPECT_EQ(temporariesIn(h.exportDir()).size(), 2u);  // AAA's, whole, and CCC's
  discardUnfinishedExport(h.state);                    // as the program's exit hook does
  EXPECT_EQ(temporariesIn(h.exportDir()), std::vector<std::string>{});
  EXPECT_EQ(h.exported("AAA.PRN"), "earlier\r\n");
  EXPECT_FALSE(h.tm.dir.exists("out/CCC.PRN"));
}

// A run killed while it wrote leaves its temporary, which is no .PRN and
// which no later export touches.
TEST_F(ExportHistoryTest, LeftoverOfAKilledRunIsLeftAlone) {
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
  const auto leftovers = temporariesIn(h.exportDir());
  ASSERT_EQ(leftovers.size(), 1u);
  EXPECT_TRUE(leftovers[0].starts_with("AAA~")) << leftovers[0];

  // The next run, beside what killed runs of this and earlier versions
  // left.
  Harness next;
  next.writeSuite({{"AAA", "S"}}, kHistory);
  const std::vector<std::string> planted = {"AAA.PR~", "AAA~k1LlEd.PR~"};
  for (const auto& name : planted) next.tm.dir.writeFile("out/" + name, std::string(5000, 'x'));
  next.keys({kDown, kEnter, kEsc});
  EXPECT_EQ(next.run().successor, "PFMENU");
  EXPECT_EQ(next.exported("AAA.PRN"), lineOf("01-02-1989", " 100") + lineOf("01-03-1989", " 200"));
  EXPECT_EQ(temporariesIn(next.exportDir()), planted);
  for (const auto& name : planted) EXPECT_EQ(next.exported(name), std::string(5000, 'x'));
}

// Links planted where a temporary was or might be named are never written
// through, and never end the export.
TEST_F(ExportHistoryTest, LinksAtTemporaryNamesAreNeverWrittenThrough) {
  namespace fs = std::filesystem;
  h.writeSuite({{"AAA", "S"}, {"CCC", "S"}, {"DDD", "S"}}, kHistory);
  h.tm.dir.writeFile("victim", "precious\n");
  const fs::path victim = h.tm.dir.path() + "/victim";
  const fs::path out = h.exportDir();
  std::vector<std::string> planted;
  for (std::string symbol : {"AAA", "CCC", "DDD"}) {
    for (std::string name : {symbol + ".PR~", symbol + "~AAAAAA.PR~", symbol + "~000000.PR~"}) {
      planted.push_back(name);
    }
    fs::create_hard_link(victim, out / (symbol + ".PR~"));
    fs::create_symlink(victim, out / (symbol + "~AAAAAA.PR~"));
    fs::create_symlink(out / "nowhere", out / (symbol + "~000000.PR~"));
  }
  std::sort(planted.begin(), planted.end());
  h.keys({kEnter, kEsc});
  EXPECT_EQ(h.run().successor, "PFMENU");
  EXPECT_EQ(h.tm.dir.readFile("victim"), "precious\n");
  EXPECT_EQ(fs::hard_link_count(victim), 4u);
  EXPECT_FALSE(fs::exists(out / "nowhere"));
  EXPECT_EQ(temporariesIn(out), planted);
  EXPECT_EQ(h.exported("AAA.PRN"), lineOf("01-02-1989", " 100") + lineOf("01-03-1989", " 200"));
  EXPECT_EQ(h.exported("CCC.PRN"), lineOf("02-01-1990", " 1.5"));
  EXPECT_EQ(h.exported("DDD.PRN"), lineOf("12-31-1999", " 0"));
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
