#include "pfmain/pfmain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "console/screen_image.h"
#include "pfmain/keys.h"
#include "pfmain/records.h"
#include "recordmanager/open_record_writer.h"
#include "recordmanager/test_records.h"
#include "suite/suite_files.h"
#include "tests/test_util.h"

namespace pf::pfmain {

void PrintTo(const Position& p, std::ostream* out) {
  *out << p.symbol << ":" << p.kind << ":" << p.longText << ":" << p.shortText;
}
void PrintTo(const PriceDay& d, std::ostream* out) {
  *out << d.symbol << " " << d.date;
  for (const auto& value : d.values) *out << "|" << value;
}

namespace {

using platform::ProgramEnded;
using platform::ShownColours;
using recordmanager::historyLayout;
using recordmanager::kHistoryDayKey;
using recordmanager::positionsLayout;
using recordmanager::testing::historyRows;
using recordmanager::testing::makeRecord;
using recordmanager::testing::writeRecords;

const std::string kEsc(kEscKey), kEnter(kEnterKey), kTab(kTabKey), kBack(kBackspaceKey);

// Keys that type `text`, one character a key.
std::vector<std::string> typed(std::string_view text) {
  std::vector<std::string> keys;
  for (const char c : text) keys.emplace_back(1, c);
  return keys;
}

class PfmainTest : public ::testing::Test {
 protected:
  PfmainTest() {
    std::filesystem::create_directory("images");
    for (std::string_view name : suite::kScreenImages) {
      m.dir.writeFile("images/" + std::string(name),
                      console::buildScreenImage(testing::filledScreenImage(' ', 0x17)));
    }
    settings.screensDir = m.dir.path() + "/images";
    settings.currentDirectory = m.dir.path();
    settings.today = 1765584000;  // 12-13-2025, noon or so in any time zone
    m.backend.onWait = [this] {
      std::string text = m.text(25, 1, 79);
      messages.push_back(text.erase(text.find_last_not_of(' ') + 1));
    };
  }

  // Runs pfmain on `keys` (groups of keys, one after another) until it
  // ends or the keys run out.
  ProgramEnded run(std::initializer_list<std::vector<std::string>> keys) {
    for (const auto& group : keys) {
      for (const auto& key : group) m.backend.typeKey(key);
    }
    try {
      runPfmain(m.machine, records, settings);
    } catch (const ProgramEnded& ended) {
      return ended;
    } catch (const platform::KeysExhausted&) {
    }
    return {"(keys ran out)", -1, {}};
  }

  // The message of row 25 that contains `text`, or "".
  std::string message(std::string_view text) const {
    for (const auto& shown : messages) {
      if (shown.find(text) != std::string::npos) return shown;
    }
    return "";
  }

  std::vector<Position> positions() {
    std::vector<Position> read;
    EXPECT_EQ(RecordReader(service).positions(read, false), "");
    return read;
  }

  std::vector<PriceDay> history(std::string_view symbol) {
    std::vector<PriceDay> days;
    bool cut = false;
    EXPECT_EQ(RecordReader(service).history(symbol, days, cut), "");
    return days;
  }

  // A suite with positions `kinds` ("IBM:S") and no history.
  void positionsOf(const std::vector<std::string>& kinds) {
    std::vector<std::string> records;
    for (const std::string& entry : kinds) {
      records.push_back(makeRecord(positionsLayout(), {entry.substr(0, entry.find(':')),
                                                       entry.substr(entry.find(':') + 1)}));
    }
    writeRecords(suite::kPositionsFile.data(), positionsLayout(), records);
  }

  testing::TestMachine m;
  recordmanager::ResidentRecordManager records;
  recordmanager::RecordService* service = &records;
  Settings settings;
  std::vector<std::string> messages;
};

TEST_F(PfmainTest, EscReturnsToTheMenuWithRow25BlankAndCtrlCEndsTheProgram) {
  const ProgramEnded ended = run({{kDownKey, kEsc}});
  EXPECT_EQ(ended.successor, "PFMENU");
  EXPECT_EQ(ended.exitStatus, 0);
  EXPECT_EQ(m.row(25), "");
  // Without the suite's files the first screen says what is missing.
  EXPECT_NE(m.text(17, 7, 40).find("Missing here"), std::string::npos);
  EXPECT_NE(m.row(18).find("PORT.DAT HISTORY.DAT"), std::string::npos);
  EXPECT_EQ(run({{"2", "\x03"}}).exitStatus, 130);
}

TEST_F(PfmainTest, SetsASuiteUpFromNothing) {
  const ProgramEnded ended = run({{"s", kF5Key, kF2Key, "y", kEsc, kEsc}});
  EXPECT_EQ(ended.successor, "PFMENU");
  EXPECT_NE(message("CONFIG.DAT saved"), "") << ::testing::PrintToString(messages);
  EXPECT_NE(message("all here"), "");
  EXPECT_EQ(m.dir.readFile("CONFIG.DAT"),
            "PORTFOLIO SUITE\r\nUSER\r\n1.0\r\nC\r\n" + m.dir.path() + "/charts\r\n");
  EXPECT_TRUE(std::filesystem::is_directory("charts"));
  for (std::string_view name : suite::kRecordFiles) {
    EXPECT_EQ(recordmanager::testing::storedRecordCount(std::string(name)), 0) << name;
  }
  for (std::string_view name : suite::kScreenImages) EXPECT_TRUE(m.dir.exists(std::string(name)));
}

// Items 1 to 3 stay as they are, quoted where they need it; the file
// keeps its mode; a drive or a directory that names nothing is refused
// and the file is left alone.
TEST_F(PfmainTest, SavingConfigurationKeepsItsItemsAndMode) {
  std::filesystem::create_directory("out");
  const std::string before = "\"Ann, Jones\",  me ,2.0\r\nC,\\nowhere\r\n";
  m.dir.writeFile("CONFIG.DAT", before);
  ::chmod("CONFIG.DAT", 0640);
  // Item 5 as a host path: C: is the host's root.
  const std::string out = m.dir.path() + "/out";
  run({{"1", kDownKey, kDownKey, kDownKey, "1", kF2Key}});
  EXPECT_NE(message("Not saved: the export drive is one letter"), "");
  EXPECT_EQ(m.dir.readFile("CONFIG.DAT"), before);
  EXPECT_EQ(m.display.shown(25, 5).foreground, 12);

  messages.clear();
  run({{"1", kDownKey, kDownKey, kDownKey, kDownKey}, typed(out), {kF2Key, kEsc, kEsc}});
  EXPECT_NE(message("CONFIG.DAT saved"), "") << ::testing::PrintToString(messages);
  EXPECT_EQ(m.dir.readFile("CONFIG.DAT"), "\"Ann, Jones\"\r\nme\r\n2.0\r\nC\r\n" + out + "\r\n");
  struct stat info;
  ASSERT_EQ(::stat("CONFIG.DAT", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(PfmainTest, PositionsAreAddedChangedAndDeleted) {
  const std::vector<std::string> add = {"a"};
  run({{"2"},
       add,
       typed("IBM"),
       {kEnter, "S", kEnter},
       typed("Intl Business"),
       {kEnter},
       typed("100"),
       {kEnter},
       add,
       typed("T10Y"),
       {kTab, "B", kF2Key},
       add,
       typed("OLD"),
       {kTab, "S", kF2Key},
       // A symbol taken, and one the export cannot name a file for.
       add,
       typed("IBM"),
       {kTab, "S", kF2Key},
       {kEsc},
       add,
       typed("A/B"),
       {kF2Key, kEsc},
       // OLD becomes CSCO (the list is by kind: T10Y, IBM, OLD).
       {kEndKey, "c"},
       typed("CSCO"),
       {kF2Key},
       // IBM goes.
       {kEndKey, "d", "y", kEsc, kEsc}});
  EXPECT_NE(message("IBM is a position already"), "");
  EXPECT_NE(message("A/B: names a file; no blank"), "");
  EXPECT_NE(message("IBM deleted"), "");
  EXPECT_EQ(positions(), (std::vector<Position>{{"T10Y", 'B', "", ""}, {"CSCO", 'S', "", ""}}));
}

TEST_F(PfmainTest, TheListShowsTheKindsAndPages) {
  std::vector<std::string> many;
  for (int n = 0; n < 13; ++n) many.push_back("S" + std::to_string(10 + n) + ":S");
  positionsOf(many);
  run({{"2", kPageDownKey}});
  EXPECT_EQ(m.text(6, 5, 3), "S22");
  EXPECT_NE(m.row(18).find("Page 2 of 2   13 positions"), std::string::npos);
  EXPECT_NE(m.row(19).find("B to Y are listed for export"), std::string::npos);
  EXPECT_NE(m.row(20).find("Z (closed) ends the list"), std::string::npos);
  EXPECT_EQ(m.display.shown(6, 5), (ShownColours{1, 15, false}));
}

// The grid lists the kinds the export lists, each row filled from the
// symbol's latest day; a price that cannot be read is named and marked
// as it is typed, and nothing is saved while one is there.
TEST_F(PfmainTest, ADaysPricesAreCheckedAsTypedAndSavedTogether) {
  positionsOf({"CASH:A", "IBM:S", "MSFT:S", "T10Y:B", "GONE:Z", "LATE:w"});
  writeRecords(
      suite::kHistoryFile.data(), historyLayout(),
      {makeRecord(historyLayout(), {"IBM", "12-01-2025", "140 1/4", "", "", "141", "139", "5000"}),
       makeRecord(historyLayout(), {"IBM", "12-12-2025", "141.5", "", "", "142", "140", "6000"}),
       makeRecord(historyLayout(), {"MSFT", "12-12-2025", "410", "", "", "411", "409", ""})});
  run({{"3", kDownKey}, typed("12 3/7")});
  EXPECT_EQ(m.text(5, 11, 10), "12-13-2025");
  EXPECT_EQ(m.text(7, 3, 4), "T10Y");
  EXPECT_EQ(m.text(8, 3, 4), "IBM ");
  EXPECT_EQ(m.text(9, 3, 4), "MSFT");
  EXPECT_EQ(m.text(10, 3, 4), "    ");
  // Filled from IBM's latest day, 12-12: close, high, low, volume.
  EXPECT_EQ(m.text(8, 33, 22), "142      140      6000");
  EXPECT_EQ(messages.back(),
            "    IBM close: 12 3/7: fraction not in lowest terms or not halves to 64ths");

  m.backend.onWait = nullptr;
  run({{"3", kDownKey}, typed("12 3/7"), {kDownKey}, typed("abc"), {kF2Key}});
  // MSFT's close is marked; the save took the cursor to IBM's.
  EXPECT_EQ(m.display.shown(9, 15), (ShownColours{15, 4, false}));
  EXPECT_EQ(m.display.shown(8, 15), (ShownColours{0, 15, false}));
  EXPECT_EQ(m.text(8, 13, 1), "*");
  EXPECT_NE(m.row(25).find("IBM close:"), std::string::npos) << m.row(25);
  EXPECT_EQ(history("IBM").size(), 2u);

  // T10Y's high, longer than its field, is rounded to fit.
  run({{"3"},
       typed("99.5"),
       {kTab, kTab},
       typed("100.12345"),
       {kTab},
       typed("99 1/2"),
       {kTab, kTab},
       typed("142.25"),
       {kDownKey},
       typed("415.5"),
       {kF2Key}});
  EXPECT_NE(m.row(25).find("Saved 12-13-2025: 3 added, 0 replaced"), std::string::npos)
      << m.row(25);
  EXPECT_EQ(m.text(8, 13, 1), "S");
  const std::vector<PriceDay> ibm = history("IBM");
  ASSERT_EQ(ibm.size(), 3u);
  EXPECT_EQ(ibm.back(), (PriceDay{"IBM", "12-13-2025", {"142.25", "", "", "142", "140", "6000"}}));
  EXPECT_EQ(
      history("T10Y"),
      (std::vector<PriceDay>{{"T10Y", "12-13-2025", {"99.5", "", "", "100.123", "99 1/2", ""}}}));

  // The same day again replaces; a blank high or low takes the close.
  const std::vector<std::string> erase(7, kBack);
  run({{"3", kDownKey, kDownKey}, typed("416"), {kTab, kTab}, erase, {kTab}, erase, {kF2Key}});
  EXPECT_NE(m.row(25).find("0 added, 1 replaced"), std::string::npos) << m.row(25);
  EXPECT_EQ(history("MSFT").back(),
            (PriceDay{"MSFT", "12-13-2025", {"416", "", "", "416", "416", ""}}));
  // A row typed in before the date is changed is saved for the new date.
  run({{"3", kDownKey, kDownKey},
       typed("417"),
       {kUpKey, kUpKey, kUpKey},
       typed("2025-12-15"),
       {kEnter, kF2Key}});
  EXPECT_EQ(history("MSFT").back(),
            (PriceDay{"MSFT", "12-15-2025", {"417", "", "", "416", "416", ""}}));
  // A row needs its close.
  run({{"3"}, erase, {kF2Key}});
  EXPECT_NE(m.row(25).find("T10Y close: a price is needed"), std::string::npos) << m.row(25);
}

TEST_F(PfmainTest, AHistoryIsPagedChangedAndDeleted) {
  std::vector<std::string> days;
  for (int day = 1; day <= 14; ++day) {
    char date[11];
    std::snprintf(date, sizeof date, "01-%02d-1991", day);
    days.push_back(
        makeRecord(historyLayout(), {"IBM", date, std::to_string(100 + day), "", "", "120", "90"}));
  }
  days.push_back(makeRecord(historyLayout(), {"MSFT", "01-01-1991", "50", "", "", "51", "49"}));
  writeRecords(suite::kHistoryFile.data(), historyLayout(), days);
  // The last page first, the cursor on the latest day.
  run({{"4"}, typed("IBM"), {kEnter}});
  EXPECT_EQ(m.text(7, 3, 10), "01-13-1991");
  EXPECT_EQ(m.display.shown(8, 3), (ShownColours{1, 15, false}));
  EXPECT_NE(m.row(19).find("Page 2 of 2   14 days"), std::string::npos);

  // 01-14 moves to 01-20 with a close of 99.5; 01-01 goes.
  const ProgramEnded ended = run({{"4"},
                                  typed("IBM"),
                                  {kEnter, "c", kShiftTabKey},
                                  typed("01-20-1991"),
                                  {kTab},
                                  typed("99.5"),
                                  {kF2Key, kHomeKey, "d", "y", kEsc, kEsc}});
  EXPECT_EQ(ended.successor, "PFMENU");
  const std::vector<PriceDay> ibm = history("IBM");
  ASSERT_EQ(ibm.size(), 13u);
  EXPECT_EQ(ibm.front().date, "01-02-1991");
  EXPECT_EQ(ibm.back(), (PriceDay{"IBM", "01-20-1991", {"99.5", "", "", "120", "90", ""}}));
  EXPECT_EQ(ibm[ibm.size() - 2].date, "01-13-1991");
  EXPECT_EQ(history("MSFT").size(), 1u);
}

// A save that fails says why on row 25 and leaves the file as it was.
TEST_F(PfmainTest, AWriteThatFailsIsReportedAndChangesNothing) {
  m.dir.writeFile("PORT.DAT", "not a record file");
  run({{"2"}, {"a"}, typed("IBM"), {kTab, "S", kF2Key}});
  EXPECT_NE(message("PORT.DAT cannot be read"), "") << ::testing::PrintToString(messages);
  EXPECT_EQ(m.display.shown(25, 5).foreground, 12);
  EXPECT_NE(m.row(25), "");
  EXPECT_EQ(m.dir.readFile("PORT.DAT"), "not a record file");
}

// Commits `change` to the history file `path` from another writer.
void changeElsewhere(
    const std::string& path,
    const std::function<bool(recordmanager::RecordWriter&, std::string&)>& change) {
  std::string error;
  auto writer = recordmanager::openRecordWriter(path, historyLayout(), error);
  ASSERT_TRUE(writer) << error;
  ASSERT_TRUE(change(*writer, error)) << error;
  ASSERT_TRUE(writer->commit(error)) << error;
}

std::string historyDay(const char* date, const char* close, const char* symbol = "IBM") {
  return makeRecord(historyLayout(), {symbol, date, close});
}

// A day changed between show and save stops the whole save; a change to
// another day or symbol does not, and both saves keep their records.
class WriteChangeTest : public ::testing::TestWithParam<recordmanager::testing::Engine> {};

TEST_P(WriteChangeTest, ASaveGoesThroughOnlyWhileItsDaysAreAsShown) {
  using Writer = recordmanager::RecordWriter;
  struct Case {
    const char* name;
    std::function<bool(Writer&, std::string&)> elsewhere;
    bool conflict;
    const char* kept;  // a row the file holds after the save
  };
  const Case cases[] = {
      {"nothing else", [](Writer&, std::string&) { return true; }, false, "MSFT 01-02-1991 5"},
      {"the day changed",
       [](Writer& w, std::string& e) { return w.put(historyDay("01-02-1991", "7"), 2, e); }, true,
       "IBM 01-02-1991 7"},
      {"the day added",
       [](Writer& w, std::string& e) { return w.put(historyDay("01-04-1991", "8"), 2, e); }, true,
       "IBM 01-04-1991 8"},
      {"the day removed",
       [](Writer& w, std::string& e) { return w.remove(2, "IBM    01-02-1991", e); }, true,
       "IBM 01-03-1991 3"},
      {"another day changed",
       [](Writer& w, std::string& e) { return w.put(historyDay("01-03-1991", "6"), 2, e); }, false,
       "IBM 01-03-1991 6"},
      {"another symbol's day added",
       [](Writer& w, std::string& e) { return w.put(historyDay("01-04-1991", "9", "MSFT"), 2, e); },
       false, "MSFT 01-04-1991 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pf::testing::ScopedTempDir dir;
    recordmanager::testing::makeEmptyRecordFile(GetParam(), "HISTORY.DAT");
    ASSERT_FALSE(HasFatalFailure());
    writeRecords("HISTORY.DAT", historyLayout(),
                 {historyDay("01-02-1991", "1"), historyDay("01-03-1991", "3"),
                  historyDay("01-02-1991", "5", "MSFT")});
    // IBM's 01-02 is changed and its 01-04 added, as shown.
    const RecordChange change{kHistoryDayKey,
                              {},
                              {historyDay("01-02-1991", "10"), historyDay("01-04-1991", "11")},
                              {{dayKey("IBM", "01-02-1991"), {historyDay("01-02-1991", "1")}},
                               {dayKey("IBM", "01-04-1991"), {}}}};
    changeElsewhere("HISTORY.DAT", c.elsewhere);
    const std::vector<std::string> before = historyRows("HISTORY.DAT");

    recordmanager::WriteCounts counts;
    std::string error;
    const SaveResult result = writeChange("HISTORY.DAT", historyLayout(), change, counts, error);
    const std::vector<std::string> after = historyRows("HISTORY.DAT");
    EXPECT_NE(std::find(after.begin(), after.end(), c.kept), after.end());
    if (c.conflict) {
      EXPECT_EQ(result, SaveResult::kChangedElsewhere);
      EXPECT_EQ(error, kChangedElsewhere);
      EXPECT_EQ(after, before);
    } else {
      EXPECT_EQ(result, SaveResult::kSaved) << error;
      EXPECT_EQ(counts.replaced + counts.added, 2u);
      for (const char* ours : {"IBM 01-02-1991 10", "IBM 01-04-1991 11"})
        EXPECT_NE(std::find(after.begin(), after.end(), ours), after.end()) << ours;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, WriteChangeTest,
                         ::testing::ValuesIn(recordmanager::testing::kEngines),
                         [](const auto& info) {
                           return recordmanager::testing::engineName(info.param);
                         });

// Prices typed for a day that another program changed meanwhile are not
// saved, nor is any other row of that save: the message says so, the
// day's row shows what is stored now, and the other rows stay typed in for
// the next save.
TEST_F(PfmainTest, ADayChangedElsewhereSinceShownIsNotOverwritten) {
  positionsOf({"IBM:S", "MSFT:S"});
  writeRecords(suite::kHistoryFile.data(), historyLayout(),
               {historyDay("12-13-2025", "141"), historyDay("12-12-2025", "410", "MSFT")});
  const auto showRow25 = m.backend.onWait;
  std::string marks;  // IBM's and MSFT's marks and closes after the first save
  m.backend.onWait = [&] {
    if (m.backend.keysLeft() == 2) {
      changeElsewhere(suite::kHistoryFile.data(),
                      [](recordmanager::RecordWriter& w, std::string& e) {
                        return w.put(historyDay("12-13-2025", "145"), kHistoryDayKey, e);
                      });
    } else if (m.backend.keysLeft() == 1) {
      marks = m.text(7, 13, 6) + "|" + m.text(8, 13, 6);
      EXPECT_EQ(history("MSFT").size(), 1u) << "nothing saved";
    }
    showRow25();
  };
  run({{"3"}, typed("150"), {kDownKey}, typed("420"), {kF2Key, kF2Key}});
  EXPECT_EQ(message(kChangedElsewhere), "    " + std::string(kChangedElsewhere))
      << ::testing::PrintToString(messages);
  EXPECT_EQ(marks, "S 145 |* 420 ");
  EXPECT_FALSE(m.backend.tones().empty());
  EXPECT_NE(message("Saved 12-13-2025: 1 added, 0 replaced"), "");
  EXPECT_EQ(history("IBM").back().values[kClose], "145");
  EXPECT_EQ(history("MSFT").back(),
            (PriceDay{"MSFT", "12-13-2025", {"420", "", "", "420", "420", ""}}));
}

}  // namespace
}  // namespace pf::pfmain
