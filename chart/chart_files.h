#ifndef PF_CHART_CHART_FILES_H_
#define PF_CHART_CHART_FILES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/history_series.h"
#include "chart/prn_reader.h"
#include "chart/stored_price.h"
#include "console/console.h"
#include "platform/drive_table.h"
#include "platform/file_service.h"

namespace pf::chart {

// The .PRN files the chart goes through, by DOS path, and what to say
// when there are none; or, with `history` set, the symbols whose records
// of that history file it goes through.
struct ChartFiles {
  std::vector<std::string> paths;
  std::string problem;  // why there are none, for the message line
  std::optional<HistorySource> history;
};

// No directory holds more .PRN files than this many that anyone reads
// through; the rest are left out, and the message line says so.
inline constexpr std::size_t kMostFiles = 10000;

// The DOS directory the export writes into: exportDrive, ":", exportDir
// and "\", from items 4 and 5 of CONFIG.DAT in the current directory, read
// by the export's own reader. False, with `problem` set, when CONFIG.DAT
// cannot be read.
bool exportDirectory(console::Console& console, std::string& directory, std::string& problem);

// The .PRN files (".PRN" in either case) of the DOS `directory` (ending
// in "\" or ":"), sorted by name, at most kMostFiles of them.
ChartFiles prnFilesIn(platform::FileService& files, const std::string& directory);

// When `files` holds no .PRN file: the symbols of the history file
// `history` instead, with a problem that says so; else `files` as they
// are, the history's problem added to theirs.
ChartFiles historyInstead(ChartFiles files, const HistorySource& history);

// The name the chart gives entry `index` of `files`: the .PRN file's name,
// or the symbol and the history file ("IBM in HISTORY.DAT").
std::string chartNameOf(const ChartFiles& files, std::size_t index);

// Reads entry `index` of `files` into `series`: "" or why it cannot be
// read, naming the file.
std::string readChartEntry(console::Console& console, StoredPriceReader& prices,
                           const ChartFiles& files, std::size_t index, PrnSeries& series);

// The DOS path of a host path given on the command line: "/x/IBM.PRN"
// is "C:\x\IBM.PRN", a relative path stays relative. Empty when the path
// holds a backslash, which no DOS name can.
std::string dosPathOfHostPath(std::string_view hostPath);

// Why the DOS path cannot be read as a .PRN file without opening it ("file
// not found", "not a regular file"); "" for a regular file. A pipe or a
// device is never opened: reading it could wait for ever.
std::string unreadableBecause(const platform::DriveTable& drives, std::string_view dosPath);

// The name of the file at the end of a DOS path.
std::string fileNameOf(std::string_view dosPath);

}  // namespace pf::chart

#endif  // PF_CHART_CHART_FILES_H_
