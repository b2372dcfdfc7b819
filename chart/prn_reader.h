#ifndef PF_CHART_PRN_READER_H_
#define PF_CHART_PRN_READER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/stored_price.h"
#include "platform/error_numbers.h"
#include "platform/file_service.h"
#include "pricing/prn_columns.h"

namespace pf::chart {

// One line of a .PRN file as the chart uses it. A value that is missing
// (a blank slot: the export leaves a rejected price blank) is NaN.
struct PrnPoint {
  int day = 0;        // dayNumber of the date
  double first = 0;   // converted price, columns 11-18
  double second = 0;  // converted price, columns 23-30
  double stored = 0;  // stored price, columns 35-41, converted here
  double amount = 0;  // columns 48-55
};

bool hasValue(double value);

using pricing::kPrnLineWidth;
// Nothing larger is a .PRN file anyone made: one line a day for a
// thousand years is 23 MB.
inline constexpr std::uint64_t kLargestPrnFile = 64ull << 20;

// Reads one line (without CR LF) by the columns of pricing/prn_columns.h:
// at least kPrnLineWidth characters, yymmdd a valid date, the two
// converted prices and the amount each blank or a number, the stored
// price read silently by the export's price conversion. The columns
// between the slots and after the last are not looked at. False when it
// is not such a line.
bool readPrnLine(std::string_view line, StoredPriceReader& prices, PrnPoint& point);

// What a .PRN file holds: its readable lines in date order (lines of one
// date in file order), and what was left out.
struct PrnSeries {
  std::vector<PrnPoint> points;
  std::uint64_t skippedLines = 0;  // not .PRN lines: too short, bad date, bad field
  std::uint64_t firstSkipped = 0;  // 1-based line number of the first of them
  bool tooLarge = false;           // larger than kLargestPrnFile; nothing read
};

// Splits the bytes of a file into lines as they arrive, keeping at most
// one line's worth: of a line longer than a .PRN line only the columns
// that are read are held. Lines end with LF, CR LF or the end of the file.
class PrnSeriesBuilder {
 public:
  explicit PrnSeriesBuilder(StoredPriceReader& prices) : prices_(prices) {}

  void add(std::string_view bytes);
  // Reads the last line if it had no line end, and sorts the points by
  // date. The builder is spent afterwards.
  PrnSeries finish();

 private:
  void readLine(std::string_view line);
  void endLine();
  void skip();

  StoredPriceReader& prices_;
  PrnSeries series_;
  std::string line_;
  bool longer_ = false;  // line_ holds the start of a longer line
  std::uint64_t lineNumber_ = 0;
};

// Reads the .PRN file `dosPath` through `files`, in blocks, never holding
// more than one block and the points. A file larger than kLargestPrnFile
// gives a series with tooLarge set and no points. Returns the error
// number of a failed open or read.
platform::ErrorNumber readPrnFile(platform::FileService& files, std::string_view dosPath,
                                  StoredPriceReader& prices, PrnSeries& series);

}  // namespace pf::chart

#endif  // PF_CHART_PRN_READER_H_
