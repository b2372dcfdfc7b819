#include "chart/svg_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "chart/chart_files.h"
#include "chart/chart_screen.h"
#include "chart/chart_svg.h"
#include "chart/history_series.h"
#include "chart/prn_reader.h"
#include "platform/drive_table.h"
#include "platform/host_file_service.h"
#include "platform/host_files.h"
#include "platform/quoted_value.h"

namespace pf::chart {
namespace {

// Whether the two paths name one file, however named (another path to
// it, a symbolic or a hard link).
bool sameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The end of both commands: what was skipped said on `errors`, the picture
// of `series` titled `title` written to `svgPath`. `subject` names the
// source in messages.
int writeSeriesSvg(const std::string& subject, const std::string& title, const PrnSeries& series,
                   const std::string& svgPath, std::FILE* errors) {
  if (series.skippedLines > 0) {
    std::fprintf(errors, "pfchart: %s: %llu %s skipped, not .PRN lines (the first is line %llu)\n",
                 subject.c_str(), static_cast<unsigned long long>(series.skippedLines),
                 series.skippedLines == 1 ? "line" : "lines",
                 static_cast<unsigned long long>(series.firstSkipped));
  }
  if (series.points.empty()) {
    std::fprintf(errors, "pfchart: %s: no .PRN lines to draw\n", subject.c_str());
    return 1;
  }
  const ChartView view(series.points.front().day, series.points.back().day, kPlotColumns);
  if (const int failure = platform::replaceFile(svgPath, chartSvg(title, series, view))) {
    std::fprintf(errors, "pfchart: %s: %s\n", platform::quotedPath(svgPath).c_str(),
                 std::strerror(failure));
    return 1;
  }
  return 0;
}

}  // namespace

int writeSvgCommand(const std::string& prnPath, const std::string& svgPath, std::FILE* errors) {
  const std::string dosPath = dosPathOfHostPath(prnPath);
  if (dosPath.empty()) {
    std::fprintf(errors, "pfchart: %s: not a name the suite can read\n",
                 platform::quotedPath(prnPath).c_str());
    return 1;
  }
  if (sameFile(prnPath, svgPath)) {
    std::fprintf(errors, "pfchart: %s is the file %s itself; nothing written\n",
                 platform::quotedPath(svgPath).c_str(), platform::quotedPath(prnPath).c_str());
    return 1;
  }
  platform::DriveTable drives;
  platform::HostFileService files(drives);
  if (auto why = unreadableBecause(drives, dosPath); !why.empty()) {
    std::fprintf(errors, "pfchart: %s: %s\n", platform::quotedPath(prnPath).c_str(), why.c_str());
    return 1;
  }
  StoredPriceReader prices;
  PrnSeries series;
  if (auto e = readPrnFile(files, dosPath, prices, series)) {
    std::fprintf(errors, "pfchart: %s: %s\n", platform::quotedPath(prnPath).c_str(),
                 std::string(platform::describeError(e)).c_str());
    return 1;
  }
  if (series.tooLarge) {
    std::fprintf(errors, "pfchart: %s: larger than %llu MB, not read\n",
                 platform::quotedPath(prnPath).c_str(),
                 static_cast<unsigned long long>(kLargestPrnFile >> 20));
    return 1;
  }
  return writeSeriesSvg(platform::quotedPath(prnPath), fileNameOf(dosPath), series, svgPath,
                        errors);
}

int writeHistorySvgCommand(const std::string& symbol, const std::string& svgPath,
                           std::FILE* errors) {
  const HistorySource history = historyInCurrentDirectory();
  if (sameFile(history.path, svgPath)) {
    std::fprintf(errors, "pfchart: %s is the file %s itself; nothing written\n",
                 platform::quotedPath(svgPath).c_str(), history.name.c_str());
    return 1;
  }
  StoredPriceReader prices;
  PrnSeries series;
  if (auto problem = readHistorySeries(history, symbol, prices, series); !problem.empty()) {
    std::fprintf(errors, "pfchart: %s\n", problem.c_str());
    return 1;
  }
  if (series.tooLarge) {
    std::fprintf(errors, "pfchart: %s\n", tooManyRecords(history, symbol).c_str());
    return 1;
  }
  return writeSeriesSvg(platform::quotedValue(symbol) + " in " + history.name,
                        symbol + " in " + history.name, series, svgPath, errors);
}

}  // namespace pf::chart
