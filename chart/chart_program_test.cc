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
  // The legend, each sample in its colour.
  EXPECT_EQ(machine.row(kLegendRow), " \xDB range  \xDB price  \xDB amount");
  expectCell(kLegendRow, 2, kFullBlock, kRangeColour, 0);
  expectCell(kLegendRow, 11, kFullBlock, kLineColour, 0);
  expectCell(kLegendRow, 20, kFullBlock, kAmountColour, 0);
  // Prices from 10 to 21 over 28 pixels, two to a row, labelled every 2.
  EXPECT_EQ(machine.text(16, 1, 10), "       10\xB4");
  EXPECT_EQ(machine.text(14, 1, 9), "       12");
  EXPECT_EQ(machine.text(4, 1, 9), "       20");
  // Day 0: the line (yellow) at the bottom pixel, the range (cyan) above.
  expectCell(16, 11, kLowerHalfBlock, kLineColour, kRangeColour);
  expectCell(15, 11, kLowerHalfBlock, kRangeColour, 0);
  // Day 5: the stored price was rejected; the range shows through the gap.
  expectCell(16, 16, kFullBlock, kRangeColour, 0);
  // Day 35: the line climbs from 10 to 20 in its column.
  expectCell(10, 46, kFullBlock, kLineColour, 0);
  // Day 69: the line at 20 (pixel 25, the upper half of row 4), the range
  // to 21 above it.
  expectCell(4, 80, kUpperHalfBlock, kLineColour, 0);
  expectCell(3, 80, kFullBlock, kRangeColour, 0);
  // Amounts: 100 fills half of the 4 rows, 200 all of them.
  EXPECT_EQ(machine.text(17, 1, 9), "      200");
  expectCell(20, 11, kFullBlock, kAmountColour, 0);
  expectCell(19, 11, kFullBlock, kAmountColour, 0);
  expectCell(18, 11, ' ', 7, 0);
  expectCell(17, 80, kFullBlock, kAmountColour, 0);
  // The date axis: a year begins in the first column, the 8th seven on.
  EXPECT_EQ(machine.text(22, 11, 9), "1990   8 ");
  EXPECT_EQ(cell(21, 18).character, 0xC2);
  // The cursor starts on the last day, marked below the axis.
  expectCell(21, 80, 0x1E, kCursorColour, 0);
  EXPECT_EQ(machine.row(24), " 03-11-1990  price 20  low 20  high 21  amount 200");
  // The rejected price was read silently.
  EXPECT_TRUE(machine.backend.tones().empty());
  EXPECT_EQ(machine.row(25), "");
}

TEST_F(ChartTest, KeysMoveAndZoom) {
  machine.dir.writeFile("IBM.PRN", seventyDays());
  machine.backend.typeKeys({"-", "+", extendedKey(scan::kHome), extendedKey(scan::kLeft), "+", "+",
                            extendedKey(scan::kEnd)});
  const auto titles = run(filesOf({"IBM.PRN"}));
  ASSERT_EQ(titles.size(), 8u);
  EXPECT_NE(titles[1].find("1 day a column"), std::string::npos);  // - refused
  // The dates are those of the data in view, not of the columns' days
  // past its end.
  EXPECT_NE(titles[2].find("01-01-1990 to 03-11-1990  2 days a column"), std::string::npos);
  EXPECT_NE(titles[6].find("5 days a column"), std::string::npos);
  // - and Left (at the start, the cursor on the first column) could not move.
  EXPECT_EQ(machine.backend.tones().size(), 2u);
  EXPECT_EQ(machine.row(25), "");
}

// From the menu Esc and q go back to it; started with a file from the
// shell, they end the program.
TEST_F(ChartTest, EscAndQLeaveForWhereTheChartWasStartedFrom) {
  machine.dir.writeFile("IBM.PRN", seventyDays());
  struct Case {
    bool toShell;
    std::string key;
    std::string successor;
  } cases[] = {{false, "\x1b", "PFMENU"},
               {false, "q", "PFMENU"},
               {true, "\x1b", ""},
               {true, "q", ""},
               {true, "Q", ""}};
  for (const auto& c : cases) {
    machine.backend.typeKeys({extendedKey(scan::kLeft), c.key});
    try {
      runChart(machine.console, filesOf({"IBM.PRN"}), {c.toShell});
      ADD_FAILURE() << "the chart returned";
    } catch (const platform::ProgramEnded& end) {
      EXPECT_EQ(end.successor, c.successor) << c.key;
      EXPECT_EQ(end.exitStatus, 0);
    }
    EXPECT_EQ(machine.row(25), "");
  }
}

// Left and Right move the cursor a column; row 24 shows its column, and
// at the edge of the screen the view moves under it.
TEST_F(ChartTest, TheCursorShowsItsColumnAndMovesTheViewAtTheEdge) {
  const int start = dayNumber({1990, 1, 1});
  std::string text;
  for (int d = 0; d < 100; ++d) {
    text += prnLine(start + d, std::to_string(d), std::to_string(d + 1), std::to_string(d),
                    d == 1 ? "12696200" : " 5");
  }
  machine.dir.writeFile("A.PRN", text);
  std::vector<std::string> rows;
  machine.backend.onWait = [&] { rows.push_back(machine.row(kTitleRow) + "|" + machine.row(24)); };
  machine.backend.typeKeys({"-", extendedKey(scan::kLeft), extendedKey(scan::kHome),
                            extendedKey(scan::kRight), extendedKey(scan::kLeft),
                            extendedKey(scan::kLeft), extendedKey(scan::kEnd)});
  for (int i = 0; i < 70; ++i) machine.backend.typeKey(extendedKey(scan::kLeft));
  EXPECT_THROW(runChart(machine.console, filesOf({"A.PRN"})), platform::KeysExhausted);
  ASSERT_EQ(rows.size(), 78u);
  const auto shows = [&](std::size_t at, const std::string& dates, const std::string& values) {
    EXPECT_NE(rows[at].find(dates), std::string::npos) << at << ": " << rows[at];
    EXPECT_NE(rows[at].find("|" + values), std::string::npos) << at << ": " << rows[at];
  };
  // Two days a column: the cursor's column holds days 98 and 99.
  shows(0, "01-01-1990 to 04-10-1990  2 days a column",
        " 04-10-1990  price 99  low 98  high 100  amount 10");
  // One day a column, the cursor still on the last day.
  shows(1, "01-31-1990 to 04-10-1990  1 day a column",
        " 04-10-1990  price 99  low 99  high 100  amount 5");
  shows(2, "01-31-1990 to 04-10-1990", " 04-09-1990  price 98");
  shows(3, "01-01-1990 to 03-11-1990", " 01-01-1990  price 0  low 0  high 1  amount 5");
  shows(4, "01-01-1990 to 03-11-1990", " 01-02-1990  price 1  low 1  high 2  amount 12.7M");
  shows(6, "01-01-1990 to 03-11-1990", " 01-01-1990");  // Left at the start beeps
  EXPECT_EQ(machine.backend.tones().size(), 1u);
  // From End, 69 columns to the left edge, and the 70th moves the view.
  shows(76, "01-31-1990 to 04-10-1990", " 01-31-1990  price 30");
  EXPECT_EQ(cell(21, kPlotColumn).character, 0x1E);
  shows(77, "01-30-1990 to 04-09-1990", " 01-30-1990  price 29");
}

// The moving averages (A), a second file in percent (C), and the
// logarithmic axis (L), each in the legend, on row 24 and in its colour.
TEST_F(ChartTest, AveragesASecondFileAndTheLogarithmicAxis) {
  const int start = dayNumber({1990, 1, 1});
  std::string a, b;
  for (int d = 0; d < 250; ++d) {
    const int price = d < 200 ? 20 : 30;
    a += prnLine(start + d, std::to_string(price), std::to_string(price + 1), std::to_string(price),
                 " 100");
    b += prnLine(start + d, "", "", d < 200 ? "50" : "60", "");
  }
  machine.dir.writeFile("A.PRN", a);
  machine.dir.writeFile("B.PRN", b);
  const auto showsColour = [&](int colour) {
    for (int row = kPriceTopRow; row < kPriceTopRow + kPriceRows; ++row) {
      for (int column = kPlotColumn; column <= 80; ++column) {
        const platform::Cell c = cell(row, column);
        if ((c.character != ' ' && (c.attribute & 0x0F) == colour) || (c.attribute >> 4) == colour)
          return true;
      }
    }
    return false;
  };
  std::vector<std::string> rows;
  std::vector<bool> colours;
  std::vector<std::string> axes;  // the labels of the price axis, top down
  machine.backend.onWait = [&] {
    rows.push_back(machine.row(kLegendRow) + "|" + machine.row(24) + "|" + machine.row(25));
    colours.push_back(showsColour(kShortAverageColour) && showsColour(kLongAverageColour));
    colours.push_back(showsColour(kSecondColour));
    std::string labels;
    for (int row = kPriceTopRow; row < kPriceTopRow + kPriceRows; ++row) {
      const std::string label = machine.text(row, 1, 9);
      if (label != std::string(9, ' ')) {
        labels += label.substr(label.find_first_not_of(' ')) + "@" + std::to_string(row) + " ";
      }
    }
    axes.push_back(labels);
  };
  machine.dir.writeFile("E.PRN", "");
  machine.backend.typeKeys({"a", "C", "C", "L", "c", "A"});
  EXPECT_THROW(runChart(machine.console, filesOf({"A.PRN", "E.PRN", "B.PRN"})),
               platform::KeysExhausted);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0],
            " \xDB range  \xDB price  \xDB amount|"
            " 09-07-1990  price 30  low 30  high 31  amount 500|");
  EXPECT_EQ(axes[0], "30@4 28@6 26@9 24@11 22@14 20@16 ");
  EXPECT_FALSE(colours[0]);
  // 50 days at 30, and of the last 200 days 150 at 20: 22.5.
  EXPECT_EQ(rows[1],
            " \xDB range  \xDB price  \xDB 50-day  \xDB 200-day  \xDB amount|"
            " 09-07-1990  price 30  low 30  high 31  amount 500  50-day 30  200-day 22.5|");
  EXPECT_TRUE(colours[2]);
  // A file without lines is said and passed over by the next C.
  EXPECT_NE(rows[2].find("|    \"E.PRN\" has no .PRN lines; C for the next file"),
            std::string::npos);
  // B.PRN in percent from its first price in view, as A.PRN from its own.
  EXPECT_EQ(rows[3],
            " \xDB range  \xDB A.PRN  \xDB 50-day  \xDB 200-day  \xDB B.PRN  "
            "\xDB amount|"
            " 09-07-1990  price 30 +50.0%  B.PRN 60 +20.0%  low 30  high 31  amount 500|"
            "    Compared with \"B.PRN\" in percent; C for the next file");
  EXPECT_TRUE(colours[7]);
  EXPECT_EQ(axes[3], "50%@4 40%@6 30%@9 20%@11 10%@14 0%@16 ");
  EXPECT_NE(rows[4].find("log|"), std::string::npos);
  // C after the last file: A.PRN alone again, still with the averages.
  EXPECT_EQ(rows[5].substr(0, 38), " \xDB range  \xDB price  \xDB 50-day  \xDB 200-day");
  EXPECT_FALSE(colours[11]);
  // The logarithmic axis: the steps above 20 take less room.
  EXPECT_EQ(axes[6], "30@4 28@6 26@8 24@11 22@13 20@16 ");
  EXPECT_EQ(rows[6], " \xDB range  \xDB price  \xDB amount" + std::string(50, ' ') +
                         "log| 09-07-1990  price 30  low 30  high 31  amount 500|");
}

// F and T make the cursor's column the first and last shown, R shows all
// again; the dates of the command line are where it starts.
TEST_F(ChartTest, DatesShownFromTheCommandLineAndTheKeys) {
  machine.dir.writeFile("IBM.PRN", seventyDays());
  std::vector<std::string> titles;
  machine.backend.onWait = [&] {
    titles.push_back(machine.row(kTitleRow) + "|" + machine.row(25));
  };
  machine.backend.typeKeys({"r", "R", extendedKey(scan::kHome), extendedKey(scan::kRight), "f",
                            extendedKey(scan::kLeft), "t"});
  ChartStart start;
  start.from = dayNumber({1990, 1, 11});
  start.to = dayNumber({1990, 1, 20});
  EXPECT_THROW(runChart(machine.console, filesOf({"IBM.PRN"}), start), platform::KeysExhausted);
  ASSERT_EQ(titles.size(), 8u);
  EXPECT_NE(titles[0].find("01-11-1990 to 01-20-1990  1 day a column"), std::string::npos);
  EXPECT_NE(titles[1].find("01-01-1990 to 03-11-1990"), std::string::npos);
  EXPECT_EQ(machine.backend.tones().size(), 1u);  // R with all dates shown
  EXPECT_NE(titles[5].find("01-02-1990 to 03-11-1990"), std::string::npos);
  EXPECT_NE(titles[7].find("01-02-1990 to 03-10-1990"), std::string::npos);

  // Dates without a line: said, and R shows all.
  start.from = dayNumber({1991, 1, 1});
  start.to = kNoDay;
  machine.backend.typeKeys({"R"});
  titles.clear();
  EXPECT_THROW(runChart(machine.console, filesOf({"IBM.PRN"}), start), platform::KeysExhausted);
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_NE(titles[0].find("|    No lines from 01-01-1991 to the end; R shows all"),
            std::string::npos);
  EXPECT_NE(titles[1].find("01-01-1990 to 03-11-1990"), std::string::npos);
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
  machine.backend.typeKeys({"+", "N", "\t", "P", extendedKey(scan::kShiftTab), "p"});
  EXPECT_THROW(runChart(machine.console, files), platform::KeysExhausted);
  messages.erase(messages.begin());  // before the +
  ASSERT_EQ(messages.size(), 6u);    // a wait a key, and the last finds none
  EXPECT_EQ(messages[0].substr(0, 16), " A.PRN  (1 of 3)");
  EXPECT_EQ(messages[1].substr(0, 16), " b.prn  (2 of 3)");
  // The next file keeps the days a column.
  EXPECT_NE(messages[1].find("2 days a column"), std::string::npos);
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
TEST_F(ChartTest, ValuesOfTheCursorKeepToTheirFields) {
  const int day = dayNumber({1990, 1, 1});
  struct Case {
    std::string amount;
    std::string row;
    std::string axis;  // the amount axis's label
  } cases[] = {
      {"9.99E99", " 01-01-1990  price 20  low 0.25  high 99999999  amount 1.0E100", "  1.0E100"},
      {"-9.9E99", " 01-01-1990  price 20  low 0.25  high 99999999  amount -9.9E99", "         "},
      {"12696200", " 01-01-1990  price 20  low 0.25  high 99999999  amount 12.7M", "    12.7M"},
  };
  for (const auto& c : cases) {
    machine.dir.writeFile("BIG.PRN", prnLine(day, "99999999", ".25", "20", c.amount));
    run(filesOf({"BIG.PRN"}));
    EXPECT_EQ(machine.row(kValuesRow), c.row);
    EXPECT_EQ(machine.text(kAmountTopRow, 1, 9), c.axis);
  }
}

// On a larger terminal the chart has more columns (more days) and more
// rows (a finer price axis), with the rows from the date axis down at the
// bottom; after a resize it is drawn for the new size, the days a column
// and the cursor's day kept.
TEST_F(ChartTest, FillsALargerTerminalAndFollowsAResize) {
  const int start = dayNumber({1990, 1, 1});
  std::string text;
  for (int d = 0; d < 100; ++d) {
    text += prnLine(start + d, std::to_string(d), std::to_string(d + 1), std::to_string(d), " 5");
  }
  machine.dir.writeFile("A.PRN", text + "not a line\r\n");
  machine.backend.size = {120, 40};
  std::vector<std::string> screens;
  machine.backend.onWait = [&] {
    const int rows = machine.display.rows();
    screens.push_back(machine.row(1) + "|" + machine.row(rows - 1) + "|" + machine.row(rows) + "|" +
                      machine.text(3, 1, 10) + "|" + machine.text(rows - 4, 1, 11));
    machine.backend.size = {80, 25};
  };
  machine.backend.typeKeys({extendedKey(scan::kLeft), extendedKey(scan::kResized)});
  EXPECT_THROW(runChart(machine.console, filesOf({"A.PRN"})), platform::KeysExhausted);
  ASSERT_EQ(screens.size(), 3u);
  // 100 days in 110 columns: a day a column; the price axis over 26 rows.
  const std::string title =
      " A.PRN" + std::string(73, ' ') + "01-01-1990 to 04-10-1990  1 day a column";
  EXPECT_EQ(screens[0], title +
                            "| 04-10-1990  price 99  low 99  high 100  amount 5|    1 line "
                            "skipped, not .PRN lines (the first is line 101)|      100\xB4|"
                            "         \xC0\xC2");
  EXPECT_EQ(machine.display.columns(), 80);
  EXPECT_EQ(screens[2].substr(0, 80),
            " A.PRN                                 01-31-1990 to 04-10-1990  1 day a column|");
  EXPECT_NE(screens[2].find("| 04-09-1990  price 98"), std::string::npos) << screens[2];
  EXPECT_NE(screens[2].find("|    1 line skipped"), std::string::npos) << screens[2];
}

// The title gives the dates of the data in view, not the last day of the
// last column.
TEST_F(ChartTest, TheTitleEndsWithTheLastLine) {
  machine.dir.writeFile("Y.PRN", prnLine(dayNumber({1989, 1, 1}), "1", "2", "1", " 1") +
                                     prnLine(dayNumber({1991, 12, 31}), "1", "2", "1", " 1"));
  run(filesOf({"Y.PRN"}));
  EXPECT_NE(machine.row(kTitleRow).find("01-01-1989 to 12-31-1991  21 days a column"),
            std::string::npos)
      << machine.row(kTitleRow);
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
