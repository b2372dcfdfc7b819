#include "chart/prn_reader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/prn_date.h"
#include "tests/test_util.h"

namespace pf::chart {
namespace {

// A .PRN line as the export writes it: each value from its slot's first
// column.
std::string prnLine(std::string_view date, std::string_view first, std::string_view second,
                    std::string_view stored, std::string_view amount) {
  std::string line(kPrnLineWidth, ' ');
  line.replace(0, date.size(), date);
  line.replace(10, first.size(), first);
  line.replace(22, second.size(), second);
  line.replace(34, stored.size(), stored);
  line.replace(47, amount.size(), amount);
  return line;
}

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
  StoredPriceReader prices;
  for (const auto& c : cases) {
    PrnPoint point;
    ASSERT_TRUE(readPrnLine(c.line, prices, point)) << c.line;
    EXPECT_EQ(point.day, dayNumber({1989, 3, 15}));
    expectValue(point.first, c.first, "first of " + c.line);
    expectValue(point.second, c.second, "second of " + c.line);
    expectValue(point.stored, c.stored, "stored of " + c.line);
    expectValue(point.amount, c.amount, "amount of " + c.line);
  }
}

TEST(PrnReader, RefusesWhatIsNoPrnLine) {
  const std::string good = prnLine("890315", "12.375", "12.5", "12 3/8", " 1500");
  std::string separator = good;
  separator[8] = 'x';
  std::string zero = good;
  zero[47] = '\0';
  const std::string bad[] = {
      "",
      good.substr(0, 59),
      good + " ",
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
      separator,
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
  EXPECT_FALSE(readPrnLine(shifted, prices, point));
}

TEST(PrnReader, SplitsLinesAcrossBlocksAndSortsByDate) {
  const std::string text = prnLine("900102", "2", "2", "2", " 2") + "\r\n" +
                           std::string(5000, 'x') + "\n" +  // far longer than a line
                           prnLine("891231", "1", "1", "1", " 1") + "\n" + "not a line\r\n" +
                           prnLine("900102", "3", "3", "3", " 3");  // no line end
  for (std::size_t block : {std::size_t{1}, std::size_t{7}, text.size()}) {
    StoredPriceReader prices;
    PrnSeriesBuilder builder(prices);
    for (std::size_t at = 0; at < text.size(); at += block)
      builder.add(std::string_view(text).substr(at, block));
    const PrnSeries series = builder.finish();
    ASSERT_EQ(series.points.size(), 3u) << "blocks of " << block;
    EXPECT_EQ(series.points[0].stored, 1);
    EXPECT_EQ(series.points[1].stored, 2);  // same date: file order kept
    EXPECT_EQ(series.points[2].stored, 3);
    EXPECT_EQ(series.skippedLines, 2u);
    EXPECT_EQ(series.firstSkipped, 2u);
  }
}

// A file that never ends, as a device would be.
class EndlessFile : public platform::FileServiceWrapper {
 public:
  using FileServiceWrapper::FileServiceWrapper;
  platform::ErrorNumber read(platform::FileHandle, std::size_t maximum,
                             std::string& bytes) override {
    bytes.assign(maximum, 'x');
    return platform::kNoError;
  }
};

class FailingRead : public platform::FileServiceWrapper {
 public:
  using FileServiceWrapper::FileServiceWrapper;
  platform::ErrorNumber read(platform::FileHandle, std::size_t, std::string& bytes) override {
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
  ASSERT_EQ(readPrnFile(endless, "IBM.PRN", prices, series), platform::kNoError);
  EXPECT_TRUE(series.tooLarge);
  EXPECT_TRUE(series.points.empty());
  FailingRead failing(machine.files);
  EXPECT_EQ(readPrnFile(failing, "IBM.PRN", prices, series), platform::kDeviceIoError);
  EXPECT_EQ(readPrnFile(machine.files, "NONE.PRN", prices, series), platform::kFileNotFound);
  ASSERT_EQ(readPrnFile(machine.files, "IBM.PRN", prices, series), platform::kNoError);
  EXPECT_EQ(series.points.size(), 1u);
}

}  // namespace
}  // namespace pf::chart
