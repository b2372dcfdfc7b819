#include "chart/svg_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "chart/chart_files.h"
#include "chart/chart_screen.h"
#include "chart/chart_svg.h"
#include "chart/prn_reader.h"
#include "platform/drive_table.h"
#include "platform/host_file_service.h"

namespace pf::chart {
namespace {

bool writeAll(int descriptor, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(descriptor, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

// Writes `text` to `path` by way of a temporary file beside it; false
// with errno set on failure, leaving `path` as it was.
bool replaceFile(const std::string& path, const std::string& text) {
  std::string temporary = path + ".XXXXXX";
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) return false;
  // A temporary file is private; the picture is as open as any new file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const bool written = ::fchmod(descriptor, 0666 & ~mask) == 0 && writeAll(descriptor, text) &&
                       ::fsync(descriptor) == 0;
  const int writeErrno = errno;
  if (::close(descriptor) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    const int failure = written ? errno : writeErrno;
    ::unlink(temporary.c_str());
    errno = failure;
    return false;
  }
  return true;
}

}  // namespace

int writeSvgCommand(const std::string& prnPath, const std::string& svgPath, std::FILE* errors) {
  const std::string dosPath = dosPathOfHostPath(prnPath);
  if (dosPath.empty()) {
    std::fprintf(errors, "pfchart: %s: not a name the suite can read\n", prnPath.c_str());
    return 1;
  }
  platform::DriveTable drives;
  platform::HostFileService files(drives);
  if (auto why = unreadableBecause(drives, dosPath); !why.empty()) {
    std::fprintf(errors, "pfchart: %s: %s\n", prnPath.c_str(), why.c_str());
    return 1;
  }
  StoredPriceReader prices;
  PrnSeries series;
  if (auto e = readPrnFile(files, dosPath, prices, series)) {
    std::fprintf(errors, "pfchart: %s: %s\n", prnPath.c_str(),
                 std::string(platform::describeError(e)).c_str());
    return 1;
  }
  if (series.tooLarge) {
    std::fprintf(errors, "pfchart: %s: larger than %llu MB, not read\n", prnPath.c_str(),
                 static_cast<unsigned long long>(kLargestPrnFile >> 20));
    return 1;
  }
  if (series.skippedLines > 0) {
    std::fprintf(errors, "pfchart: %s: %llu %s skipped, not .PRN lines (the first is line %llu)\n",
                 prnPath.c_str(), static_cast<unsigned long long>(series.skippedLines),
                 series.skippedLines == 1 ? "line" : "lines",
                 static_cast<unsigned long long>(series.firstSkipped));
  }
  if (series.points.empty()) {
    std::fprintf(errors, "pfchart: %s: no .PRN lines to draw\n", prnPath.c_str());
    return 1;
  }
  const ChartView view(series.points.front().day, series.points.back().day, kPlotColumns);
  if (!replaceFile(svgPath, chartSvg(fileNameOf(dosPath), series, view))) {
    std::fprintf(errors, "pfchart: %s: %s\n", svgPath.c_str(), std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace pf::chart
