/*
 * Writes an SVG chart from a .PRN file, or from a symbol's records in the history of the current
 * directory, with an optional second .PRN file to compare. Each command first refuses when an
 * input is the output file itself, then reads its series and reports skipped lines or emptiness as
 * "pfchart:" lines on errors. drawPicture then picks the view and optional moving averages and
 * writes the picture with replaceFile. Each returns 0 on success and 1 on any reported failure.
 * One StoredPriceReader serves both series, so conversions remembered while reading the first
 * apply to the second.
 */
#include "chart/svg_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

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
  // If either stat fails, as when the SVG does not exist yet, the paths are taken as different
  // files.
  struct stat first, second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

namespace {

// Says on `errors` what of `series` was skipped; false, with a line, when
// nothing is left to draw. `subject` names its source.
bool somethingToDraw(const std::string& subject, const PrnSeries& series, std::FILE* errors) {
  if (series.skippedLines > 0) {
    std::fprintf(errors, "pfchart: %s: %llu %s skipped, not .PRN lines (the first is line %llu)\n",
                 subject.c_str(), static_cast<unsigned long long>(series.skippedLines),
                 series.skippedLines == 1 ? "line" : "lines",
                 static_cast<unsigned long long>(series.firstSkipped));
  }
  // Skipped lines are reported even when points remain; only an empty series stops the drawing.
  if (series.points.empty()) {
    std::fprintf(errors, "pfchart: %s: no .PRN lines to draw\n", subject.c_str());
    return false;
  }
  return true;
}

// Reads the host file `path` for the picture; false, with a line on
// `errors`, when it gives nothing to draw.
bool readForPicture(const std::string& path, StoredPriceReader& prices, PrnSeries& series,
                    std::FILE* errors) {
  const std::string dosPath = dosPathOfHostPath(path);
  const std::string quoted = platform::quotedPath(path);
  // An empty DOS path means no name the suite reads; the check comes before any drive table or
  // file service is built.
  if (dosPath.empty()) {
    std::fprintf(errors, "pfchart: %s: not a name the suite can read\n", quoted.c_str());
    return false;
  }
  platform::DriveTable drives;
  platform::HostFileService files(drives);
  // A non-empty reason stops the read before readPrnFile opens anything.
  if (auto why = unreadableBecause(drives, dosPath); !why.empty()) {
    std::fprintf(errors, "pfchart: %s: %s\n", quoted.c_str(), why.c_str());
    return false;
  }
  if (auto e = readPrnFile(files, dosPath, prices, series)) {
    std::fprintf(errors, "pfchart: %s: %s\n", quoted.c_str(),
                 std::string(platform::describeError(e)).c_str());
    return false;
  }
  // readPrnFile reports a too-large file with kNoError, so it needs its own message;
  // kLargestPrnFile >> 20 prints 64.
  if (series.tooLarge) {
    std::fprintf(errors, "pfchart: %s: larger than %llu MB, not read\n", quoted.c_str(),
                 static_cast<unsigned long long>(kLargestPrnFile >> 20));
    return false;
  }
  return somethingToDraw(quoted, series, errors);
}

// The picture of `series` (and `second`, when given) titled `title`, as
// `settings` ask, written to `svgPath`; `subject` names the source in
// messages. Returns the exit status.
int drawPicture(const std::string& subject, const std::string& title, const PrnSeries& series,
                const PrnSeries* second, const std::string& secondTitle, const std::string& svgPath,
                std::FILE* errors, const SvgSettings& settings) {
  const auto view =
      viewOfDates(series, settings.from, settings.to, svgColumns(settings.size.width));
  // No view comes back when no point falls between settings.from and settings.to.
  if (!view) {
    std::fprintf(errors, "pfchart: %s: no lines between the dates asked for\n", subject.c_str());
    return 1;
  }
  std::optional<MovingAverages> averages;
  if (settings.averages) averages = movingAverages(series);
  ChartOptions options;
  // options points into averages, which lives until chartSvg returns.
  options.averages = averages ? &*averages : nullptr;
  options.logarithmic = settings.logarithmic;
  options.second = second;
  const std::string picture =
      chartSvg(title, series, *view, options, second ? secondTitle : "", settings.size);
  // replaceFile returns an errno value, zero on success, which strerror turns into text.
  if (const int failure = platform::replaceFile(svgPath, picture)) {
    std::fprintf(errors, "pfchart: %s: %s\n", platform::quotedPath(svgPath).c_str(),
                 std::strerror(failure));
    return 1;
  }
  return 0;
}

}  // namespace

int writeSvgCommand(const std::string& prnPath, const std::string& svgPath, std::FILE* errors,
                    const SvgSettings& settings) {
  for (const std::string* input : {&prnPath, &settings.comparePath}) {
    // Only inputs with a DOS path are compared; any other name fails later in readForPicture.
    if (!input->empty() && !dosPathOfHostPath(*input).empty() && sameFile(*input, svgPath)) {
      std::fprintf(errors, "pfchart: %s is the file %s itself; nothing written\n",
                   platform::quotedPath(svgPath).c_str(), platform::quotedPath(*input).c_str());
      return 1;
    }
  }
  StoredPriceReader prices;
  PrnSeries series, second;
  // Any failure here returns before the SVG is touched, so an existing picture stays as it was.
  if (!readForPicture(prnPath, prices, series, errors)) return 1;
  if (!settings.comparePath.empty() &&
      !readForPicture(settings.comparePath, prices, second, errors)) {
    return 1;
  }
  // The title is the file name of the DOS path; the compare title stays empty when there is no
  // comparison file.
  return drawPicture(
      platform::quotedPath(prnPath), fileNameOf(dosPathOfHostPath(prnPath)), series,
      settings.comparePath.empty() ? nullptr : &second,
      settings.comparePath.empty() ? "" : fileNameOf(dosPathOfHostPath(settings.comparePath)),
      svgPath, errors, settings);
}

int writeHistorySvgCommand(const std::string& symbol, const std::string& svgPath, std::FILE* errors,
                           const SvgSettings& settings) {
  const HistorySource history = historyInCurrentDirectory();
  for (const std::string* input : {&history.path, &settings.comparePath}) {
    if (!input->empty() && sameFile(*input, svgPath)) {
      std::fprintf(errors, "pfchart: %s is the file %s itself; nothing written\n",
                   platform::quotedPath(svgPath).c_str(), platform::quotedPath(*input).c_str());
      return 1;
    }
  }
  StoredPriceReader prices;
  PrnSeries series, second;
  // A non-empty problem text means the history or the symbol could not be read.
  if (auto problem = readHistorySeries(history, symbol, prices, series); !problem.empty()) {
    std::fprintf(errors, "pfchart: %s\n", problem.c_str());
    return 1;
  }
  // tooManyRecords gives the message for a symbol with more records than a series may hold.
  if (series.tooLarge) {
    std::fprintf(errors, "pfchart: %s\n", tooManyRecords(history, symbol).c_str());
    return 1;
  }
  // The subject quotes the symbol for messages, while the title shows it as it stands.
  const std::string subject = platform::quotedValue(symbol) + " in " + history.name;
  // The history series gets the same report of skipped lines and emptiness as a .PRN file.
  if (!somethingToDraw(subject, series, errors)) return 1;
  if (!settings.comparePath.empty() &&
      !readForPicture(settings.comparePath, prices, second, errors)) {
    return 1;
  }
  return drawPicture(
      subject, symbol + " in " + history.name, series,
      settings.comparePath.empty() ? nullptr : &second,
      settings.comparePath.empty() ? "" : fileNameOf(dosPathOfHostPath(settings.comparePath)),
      svgPath, errors, settings);
}

}  // namespace pf::chart
