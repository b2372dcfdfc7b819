#include "chart/chart_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "chart/chart_screen.h"
#include "chart/prn_date.h"
#include "platform/quoted_value.h"
#include "tests/test_util.h"

namespace pf::chart {
namespace {

using platform::extendedKey;
namespace scan = platform::scan;

std::string prnLine(int day, const std::string& first, const std::string& second,
                    const std::string& stored, const std::string& amount) {
  const CalendarDate date = dateOfDay(day);
  char yymmdd[8];
  std::snprintf(yymmdd, sizeof yymmdd, "%02d%02d%02d", date.year % 100, date.month, date.day);
  std::string line(kPrnLineWidth, ' ');
  line.replace(0, 6, yymmdd);
  line.replace(10, first.size(), first);
  line.replace(22, second.size(), second);
  line.replace(34, stored.size(), stored);
  line.replace(47, amount.size(), amount);
  return line + "\r\n";
}

// 70 days from 01-01-1990: the stored price 10 for 35 days, then 20, the
// range up to a point above it, amounts 100 and 200 on the last day. The stored
// price of day 5 is one the conversion rejects.
std::string seventyDays() {
  const int start = dayNumber({1990, 1, 1});
  std::string text;
  for (int d = 0; d < 70; ++d) {
    const int price = d < 35 ? 10 : 20;
    text += prnLine(start + d, std::to_string(price), std::to_string(price + 1),
                    d == 5 ? "12 3/10" : std::to_string(price), d == 69 ? " 200" : " 100");
  }
  return text;
}

struct ChartTest : ::testing::Test {
  testing::TestMachine machine;

  // Runs the chart until the keys typed so far run out; returns the title
  // row seen at each key.
  std::vector<std::string> run(const ChartFiles& files) {
    std::vector<std::string> titles;
    machine.backend.onWait = [&] { titles.push_back(machine.row(kTitleRow)); };
    EXPECT_THROW(runChart(machine.console, files), platform::KeysExhausted);
    return titles;
  }
  ChartFiles filesOf(std::initializer_list<std::string> names) {
    ChartFiles files;
    for (const auto& name : names) files.paths.push_back(name);
    return files;
  }
  platform::Cell cell(int row, int column) const { return machine.display.cell(row, column); }
  void expectCell(int row, int column, std::uint8_t character, int foreground, int background) {
    const platform::Cell c = cell(row, column);
    EXPECT_EQ(c.character, character) << "(" << row << ", " << column << ")";
    EXPECT_EQ(c.attribute, background << 4 | foreground) << "(" << row << ", " << column << ")";
  }
};

TEST_F(ChartTest, DrawsAxesLineRangeAndAmounts) {
  machine.dir.writeFile("IBM.PRN", seventyDays());
  run(filesOf({"IBM.PRN"}));

  EXPECT_NE(machine.row(1).find("IBM.PRN"), std::string::npos);
  EXPECT_NE(machine.row(1).find("01-01-1990 to 03-11-1990  1 day a column"), std::string::npos);
  // Prices from 10 to 21 over 30 pixels, two to a row, labelled every 2.
  EXPECT_EQ(machine.text(16, 1, 10), "       10\xB4");
  EXPECT_EQ(machine.text(14, 1, 9), "       12");
  EXPECT_EQ(machine.text(3, 1, 9), "       20");
  // Day 0: the line (yellow) at the bottom pixel, the range (cyan) above.
  expectCell(16, 11, kLowerHalfBlock, kLineColour, kRangeColour);
  expectCell(15, 11, kLowerHalfBlock, kRangeColour, 0);
  // Day 5: the stored price was rejected; the range shows through the gap.
  expectCell(16, 16, kFullBlock, kRangeColour, 0);
  // Day 35: the line climbs from 10 to 20 in its column.
  expectCell(10, 46, kFullBlock, kLineColour, 0);
  // Day 69: the line at 20 (pixel 27, the upper half of row 3), the range
  // to 21 above it.
  expectCell(3, 80, kUpperHalfBlock, kLineColour, 0);
  expectCell(2, 80, kFullBlock, kRangeColour, 0);
  // Amounts: 100 fills half of the 4 rows, 200 all of them.
  EXPECT_EQ(machine.text(17, 1, 9), "      200");
  expectCell(20, 11, kFullBlock, kAmountColour, 0);
  expectCell(19, 11, kFullBlock, kAmountColour, 0);
  expectCell(18, 11, ' ', 7, 0);
  expectCell(17, 80, kFullBlock, kAmountColour, 0);
  // The date axis: a year begins in the first column, the 8th seven on.
  EXPECT_EQ(machine.text(22, 11, 9), "1990   8 ");
  EXPECT_EQ(cell(21, 18).character, 0xC2);
  EXPECT_EQ(machine.row(24), " 03-11-1990   prices 20 21   stored 20   amount 200");
  // The rejected price was read silently.
  EXPECT_TRUE(machine.backend.tones().empty());
  EXPECT_EQ(machine.row(25), "");
}

TEST_F(ChartTest, KeysMoveAndZoomAndEscReturnsToTheMenu) {
  machine.dir.writeFile("IBM.PRN", seventyDays());
  machine.backend.typeKeys({"-", "+", extendedKey(scan::kHome), extendedKey(scan::kLeft), "+", "+",
                            extendedKey(scan::kEnd), "\x1b"});
  std::vector<std::string> titles;
  machine.backend.onWait = [&] { titles.push_back(machine.row(kTitleRow)); };
  try {
    runChart(machine.console, filesOf({"IBM.PRN"}));
    FAIL() << "the chart returned";
  } catch (const platform::ProgramEnded& end) {
    EXPECT_EQ(end.successor, "PFMENU");
  }
  ASSERT_EQ(titles.size(), 8u);
  EXPECT_NE(titles[1].find("1 day a column"), std::string::npos);  // - refused
  EXPECT_NE(titles[2].find("01-01-1990 to 05-20-1990  2 days a column"), std::string::npos);
  EXPECT_NE(titles[6].find("5 days a column"), std::string::npos);
  // -, Home, Left and End could not move: four beeps.
  EXPECT_EQ(machine.backend.tones().size(), 4u);
  EXPECT_EQ(machine.row(25), "");
}

TEST_F(ChartTest, GoesThroughTheFilesOfTheExportDirectory) {
  machine.dir.writeFile(
      "CONFIG.DAT",
      "BENCH,USER,1.0\r\nC," + testing::dosPathOf(machine.dir.path()).substr(2) + "\\charts\r\n");
  ASSERT_EQ(::mkdir((machine.dir.path() + "/charts").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((machine.dir.path() + "/charts/DIR.PRN").c_str(), 0755), 0);
  machine.dir.writeFile("charts/A.PRN", seventyDays());
  machine.dir.writeFile("charts/b.prn", seventyDays() + "garbage\r\n" + std::string(100, 'x'));
  machine.dir.writeFile("charts/C.PRN", "");
  machine.dir.writeFile("charts/NOTES.TXT", "");
  std::string directory, problem;
  ASSERT_TRUE(exportDirectory(machine.console, directory, problem)) << problem;
  const ChartFiles files = prnFilesIn(machine.files, directory);
  ASSERT_EQ(files.paths.size(), 3u);

  std::vector<std::string> messages;
  machine.backend.onWait = [&] { messages.push_back(machine.row(1) + "|" + machine.row(25)); };
  machine.backend.typeKeys({"N", "\t", "P", extendedKey(scan::kShiftTab), "p"});
  EXPECT_THROW(runChart(machine.console, files), platform::KeysExhausted);
  ASSERT_EQ(messages.size(), 6u);  // a wait a key, and the last finds none
  EXPECT_EQ(messages[0].substr(0, 16), " A.PRN  (1 of 3)");
  EXPECT_EQ(messages[1].substr(0, 16), " b.prn  (2 of 3)");
  EXPECT_NE(messages[1].find("|    2 lines skipped, not .PRN lines (the first is line 71)"),
            std::string::npos);
  EXPECT_EQ(messages[2].substr(0, 16), " C.PRN  (3 of 3)");
  EXPECT_NE(messages[2].find("|    \"C.PRN\" is empty"), std::string::npos);
  EXPECT_EQ(messages[3].substr(0, 16), " b.prn  (2 of 3)");
  EXPECT_EQ(messages[4].substr(0, 16), " A.PRN  (1 of 3)");
  EXPECT_EQ(messages[5].substr(0, 16), " C.PRN  (3 of 3)");  // round the list
}

TEST_F(ChartTest, SaysWhyThereIsNothingToShow) {
  std::string directory, problem;
  EXPECT_FALSE(exportDirectory(machine.console, directory, problem));
  EXPECT_EQ(problem, "CONFIG.DAT: file not found - it names the directory of the .PRN files");
  ChartFiles none = prnFilesIn(machine.files, testing::dosPathOf(machine.dir.path()) + "\\");
  EXPECT_EQ(none.problem, "No .PRN files in " +
                              platform::quotedValue(testing::dosPathOf(machine.dir.path()) + "\\"));
  machine.backend.typeKeys({"N", extendedKey(scan::kLeft)});
  run(none);
  EXPECT_EQ(machine.row(25), "    " + none.problem);
  EXPECT_EQ(machine.backend.tones().size(), 1u);  // N had no file to go to
}

// Each value of row 24 keeps to its field, so that the row never runs off
// the screen: an amount of 9.99E99 is not written with its 100 digits.
TEST_F(ChartTest, ValuesOfTheLastLineKeepToTheirFields) {
  const int day = dayNumber({1990, 1, 1});
  struct Case {
    std::string amount;
    std::string row;
  } cases[] = {
      {"9.99E99", " 01-01-1990   prices 99999999 0.25   stored 20   amount 1.0E100"},
      {"-9.9E99", " 01-01-1990   prices 99999999 0.25   stored 20   amount -9.9E99"},
      {"12345678", " 01-01-1990   prices 99999999 0.25   stored 20   amount 12345678"},
  };
  for (const auto& c : cases) {
    machine.dir.writeFile("BIG.PRN", prnLine(day, "99999999", ".25", "20", c.amount));
    run(filesOf({"BIG.PRN"}));
    EXPECT_EQ(machine.row(kValuesRow), c.row);
  }
}

TEST_F(ChartTest, ALongNameGivesWayToTheDates) {
  const std::string name = "\xC3\x9C" + std::string(80, 'x') + ".PRN";  // "Ü" in UTF-8
  machine.dir.writeFile(name, seventyDays());
  run(filesOf({name}));
  const std::string title = machine.row(kTitleRow);
  EXPECT_EQ(title.substr(0, 4), " \x9Axx");  // "Ü" in code page 437
  EXPECT_EQ(title.substr(title.size() - 45), "...  01-01-1990 to 03-11-1990  1 day a column");
}

TEST_F(ChartTest, APipeIsNeverOpened) {
  // Opening a pipe for reading waits for a writer that never comes.
  ASSERT_EQ(::mkfifo((machine.dir.path() + "/PIPE.PRN").c_str(), 0644), 0);
  run(filesOf({"PIPE.PRN", "NONE.PRN"}));
  EXPECT_EQ(machine.row(25), "    \"PIPE.PRN\": not a regular file");
  machine.backend.typeKey("N");
  run(filesOf({"PIPE.PRN", "NONE.PRN"}));
  EXPECT_EQ(machine.row(25), "    \"NONE.PRN\": file not found");
}

}  // namespace
}  // namespace pf::chart
