/*
 * Tests the .PRN reader: slots of single lines, lines it must refuse, splitting lines over any
 * block size with sorting, lines with extra columns, round trips through the export's
 * buildPrnLine, and file-level bounds and errors through wrapped file services. prnLine places
 * values at fixed 0-based offsets, and expectValue treats NaN as a missing value.
 */
#include "chart/prn_reader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/prn_date.h"
#include "pricing/prn_line.h"
#include "tests/test_util.h"

namespace pf::chart {
namespace {

// A .PRN line as the export writes it: each value from its slot's first
// column.
std::string prnLine(std::string_view date, std::string_view first, std::string_view second,
                    std::string_view stored, std::string_view amount) {
  // Offsets 0, 10, 22, 34 and 47 are columns 1, 11, 23, 35 and 48 counted from zero, the slots
  // named on PrnPoint.
  std::string line(kPrnLineWidth, ' ');
  line.replace(0, date.size(), date);
  line.replace(10, first.size(), first);
  line.replace(22, second.size(), second);
  line.replace(34, stored.size(), stored);
  line.replace(47, amount.size(), amount);
  return line;
}

// NaN never compares equal, even to NaN, so expectValue checks for NaN with isnan instead of
// EXPECT_DOUBLE_EQ.
const double kNone = NAN;

void expectValue(double actual, double expected, const std::string& what) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what << " is " << actual;
  } else {
    EXPECT_DOUBLE_EQ(actual, expected) << what;
  }
}

TEST(PrnReader, ReadsTheSlotsOfALine) {
  const struct {
    std::string line;
    double first, second, stored, amount;
  } cases[] = {
      {prnLine("890315", "12.375", "12.5", "12 3/8", " 1500"), 12.375, 12.5, 12.375, 1500},
      {prnLine("890315", "", ".375", "101", " 0"), kNone, .375, 101, 0},
      // A rejected stored price leaves a gap; the line is read.
      {prnLine("890315", "1.6875", "", "12 3/10", " .5"), 1.6875, kNone, kNone, .5},
      {prnLine("890315", "5", "5", "", "-2.25"), 5, 5, kNone, -2.25},
      {prnLine("890315", "5", "5", "5", " 1.235E7"), 5, 5, 5, 12350000},
      {prnLine("890315", "5", "5", "5", "Overflow"), 5, 5, 5, kNone},
      {prnLine("890315", "5", "5", "5", ""), 5, 5, 5, kNone},
      // A stored decimal is the decimal it is, not its digits.
      {prnLine("890315", "185.56", "185.5", " 185.56", " 1"), 185.56, 185.5, 185.56, 1},
      {prnLine("890315", "5", "5", "12.50", " 1"), 5, 5, 12.5, 1},
  };
  // One reader serves every case, so conversions it remembers carry from one line to the next, as
  // they do in a file.
  StoredPriceReader prices;
  for (const auto& c : cases) {
    PrnPoint point;
    ASSERT_TRUE(readPrnLine(c.line, prices, point)) << c.line;
    // Every case uses 890315, which the pivot reads as 15 March 1989.
    EXPECT_EQ(point.day, dayNumber({1989, 3, 15}));
    expectValue(point.first, c.first, "first of " + c.line);
    expectValue(point.second, c.second, "second of " + c.line);
    expectValue(point.stored, c.stored, "stored of " + c.line);
    expectValue(point.amount, c.amount, "amount of " + c.line);
  }
}

TEST(PrnReader, RefusesWhatIsNoPrnLine) {
  const std::string good = prnLine("890315", "12.375", "12.5", "12 3/8", " 1500");
  std::string zero = good;
  // A NUL byte inside the amount slot must make the amount unreadable; it must not end the text
  // early.
  zero[47] = '\0';
  // The price slots take only digits and a point, so "1e5" and "-1" fail there, while the amount
  // slot takes a sign and an exponent. " 1E" has no exponent digits, and "nan" is no decimal.
  const std::string bad[] = {
      "",
      good.substr(0, 59),
      prnLine("891315", "1", "1", "1", " 1"),  // month 13
      prnLine("010229", "1", "1", "1", " 1"),  // no leap year
      prnLine("89 315", "1", "1", "1", " 1"),
      prnLine("890315", "12.3.4", "1", "1", " 1"),
      prnLine("890315", "1", "1e5", "1", " 1"),
      prnLine("890315", "1", "-1", "1", " 1"),
      prnLine("890315", ".", "1", "1", " 1"),
      prnLine("890315", "1", "1", "1", " 12x"),
      prnLine("890315", "1", "1", "1", " 1E"),
      prnLine("890315", "1", "1", "1", "nan"),
      zero,
  };
  StoredPriceReader prices;
  for (const auto& line : bad) {
    PrnPoint point;
    EXPECT_FALSE(readPrnLine(line, prices, point)) << '"' << line << '"';
  }
  // A price written one column late is not where the export writes it.
  std::string shifted = prnLine("890315", " 12.5", "1", "1", " 1");
  PrnPoint point;
  // readPriceSlot refuses a slot whose first column is blank unless the whole slot is blank.
  EXPECT_FALSE(readPrnLine(shifted, prices, point));
}

TEST(PrnReader, SplitsLinesAcrossBlocksAndSortsByDate) {
  const std::string text = prnLine("900102", "2", "2", "2", " 2") + "\r\n" +
                           std::string(5000, 'x') + "\n" +  // far longer than a line
                           prnLine("891231", "1", "1", "1", " 1") + "\n" + "not a line\r\n" +
                           prnLine("900102", "3", "3", "3", " 3");  // no line end
  // Blocks of 1 byte feed the lines byte by byte, blocks of 7 split slots, and one block of the
  // whole text lets whole lines be read where they lie.
  for (std::size_t block : {std::size_t{1}, std::size_t{7}, text.size()}) {
    StoredPriceReader prices;
    PrnSeriesBuilder builder(prices);
    for (std::size_t at = 0; at < text.size(); at += block)
      builder.add(std::string_view(text).substr(at, block));
    const PrnSeries series = builder.finish();
    ASSERT_EQ(series.points.size(), 3u) << "blocks of " << block;
    EXPECT_EQ(series.points[0].stored, 1);
    // stable_sort keeps the two 900102 lines in file order after 891231 moves to the front.
    EXPECT_EQ(series.points[1].stored, 2);  // same date: file order kept
    EXPECT_EQ(series.points[2].stored, 3);
    EXPECT_EQ(series.skippedLines, 2u);
    EXPECT_EQ(series.firstSkipped, 2u);
  }
}

// What stands between the slots and after column 60 is not read: a line
// with more columns than these is read by the ones it shares with them,
// whole in a block or split over many.
TEST(PrnReader, ReadsTheKnownColumnsOfALineWithMore) {
  std::string line = prnLine("890315", "12.375", "12.5", "12 3/8", " 1500");
  // The index is column - 1; the marked columns are the gaps between slots and column 60, which
  // the reader must ignore.
  for (std::size_t column : {7, 10, 19, 22, 31, 34, 42, 47, 56, 60}) line[column - 1] = '#';
  // The 10000-character tail is far more than the builder holds, so only the first columns of that
  // line are kept.
  const std::string more[] = {line, line + "  more columns 1.5", line + std::string(10000, '9')};
  for (const std::string& text : more) {
    for (std::size_t block : {std::size_t{1}, std::size_t{61}, text.size() + 2}) {
      // Two copies: the first ends in CR LF, the second at the end of the file.
      const std::string file = text + "\r\n" + text;
      StoredPriceReader prices;
      PrnSeriesBuilder builder(prices);
      for (std::size_t at = 0; at < file.size(); at += block)
        builder.add(std::string_view(file).substr(at, block));
      const PrnSeries series = builder.finish();
      ASSERT_EQ(series.points.size(), 2u) << text.size() << " in blocks of " << block;
      EXPECT_EQ(series.skippedLines, 0u);
      for (const PrnPoint& point : series.points) {
        EXPECT_EQ(point.day, dayNumber({1989, 3, 15}));
        EXPECT_EQ(point.first, 12.375);
        EXPECT_EQ(point.second, 12.5);
        EXPECT_EQ(point.stored, 12.375);
        EXPECT_EQ(point.amount, 1500);
      }
    }
  }
}

// The line the export writes for a record reads back as the record's
// values: the two prices and the stored one as decimals (a rejected one
// as a gap), the amount as its number.
TEST(PrnReader, ReadsBackWhatTheExportWrites) {
  // As the expected values show, the fields after the date are the stored price, then the two
  // converted prices, then the amount.
  const struct {
    pricing::PrnFields fields;
    double first, second, stored, amount;
  } cases[] = {
      {{"03-15-1989", "12 3/8 ", "12 3/8 ", "1 11/16", "   1500    "},
       12.375,
       1.6875,
       12.375,
       1500},
      {{"12-31-2001", "       ", "12 2/8 ", "101    ", "           "}, kNone, 101, kNone, 0},
      {{"01-02-1990", "1234567", "1234567", " 63/64 ", "12345678   "},
       1234567,
       .9844,
       1234567,
       12350000},
      {{"07-04-1991", "5      ", "5      ", "5      ", " -99999.99 "}, 5, 5, 5, -99999.9},
      {{"03-15-2024", " 185.56", "12.50  ", " .75   ", "10         "}, 12.5, .75, 185.56, 10},
      {{"06-30-1995", "12 1/64", "12 1/64", "3.     ", "1E40       "}, 12.0156, 3, 12.0156, kNone},
  };
  pricing::PriceConversions conversions;
  StoredPriceReader prices;
  for (const auto& c : cases) {
    pricing::PrnLine line;
    pricing::buildPrnLine(conversions, c.fields, line);
    const std::string_view text = line.text();
    // Each built line is exactly kPrnLineWidth characters followed by CR LF; the reader gets the
    // line without them.
    ASSERT_EQ(text.substr(kPrnLineWidth), "\r\n");
    PrnPoint point;
    ASSERT_TRUE(readPrnLine(text.substr(0, kPrnLineWidth), prices, point)) << text;
    const std::string date(c.fields.date);
    // The date field is mm-dd-yyyy: year from index 6, month at 0-1, day at 3-4.
    EXPECT_EQ(point.day, dayNumber({std::stoi(date.substr(6)), std::stoi(date.substr(0, 2)),
                                    std::stoi(date.substr(3, 2))}))
        << date;
    expectValue(point.first, c.first, "first of " + date);
    expectValue(point.second, c.second, "second of " + date);
    expectValue(point.stored, c.stored, "stored of " + date);
    expectValue(point.amount, c.amount, "amount of " + date);
  }
}

// A file that never ends, as a device would be.
class EndlessFile : public platform::FileServiceWrapper {
 public:
  using FileServiceWrapper::FileServiceWrapper;
  platform::ErrorNumber read(platform::FileHandle, std::size_t maximum,
                             std::string& bytes) override {
    // Every read returns a full block, so only the size limit ends readPrnFile's loop: total
    // exceeds 64 MB on the 65th block of 1 MB.
    bytes.assign(maximum, 'x');
    return platform::kNoError;
  }
};

class FailingRead : public platform::FileServiceWrapper {
 public:
  using FileServiceWrapper::FileServiceWrapper;
  platform::ErrorNumber read(platform::FileHandle, std::size_t, std::string& bytes) override {
    // The read fails with no bytes; readPrnFile closes the file and passes the error back.
    bytes.clear();
    return platform::kDeviceIoError;
  }
};

TEST(PrnReader, FilesAreReadWithinBounds) {
  testing::TestMachine machine;
  machine.dir.writeFile("IBM.PRN", prnLine("890315", "1", "1", "1", " 1") + "\r\n");
  StoredPriceReader prices;
  PrnSeries series;
  EndlessFile endless(machine.files);
  // Too large is not an error: the call succeeds with tooLarge set and no points.
  ASSERT_EQ(readPrnFile(endless, "IBM.PRN", prices, series), platform::kNoError);
  EXPECT_TRUE(series.tooLarge);
  EXPECT_TRUE(series.points.empty());
  FailingRead failing(machine.files);
  EXPECT_EQ(readPrnFile(failing, "IBM.PRN", prices, series), platform::kDeviceIoError);
  // NONE.PRN was never written, so the open fails before any read.
  EXPECT_EQ(readPrnFile(machine.files, "NONE.PRN", prices, series), platform::kFileNotFound);
  // The same series object is reused; each call assigns it afresh, so the points from the
  // too-large read do not remain.
  ASSERT_EQ(readPrnFile(machine.files, "IBM.PRN", prices, series), platform::kNoError);
  EXPECT_EQ(series.points.size(), 1u);
}

}  // namespace
}  // namespace pf::chart
