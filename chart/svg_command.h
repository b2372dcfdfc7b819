#ifndef PF_CHART_SVG_COMMAND_H_
#define PF_CHART_SVG_COMMAND_H_

#include <cstdio>
#include <string>

#include "chart/chart_frame.h"
#include "chart/chart_svg.h"

namespace pf::chart {

// What the command line adds to a picture.
struct SvgSettings {
  SvgSize size;              // --size WxH, within kSmallestSvg and kLargestSvg
  int from = kNoDay;         // --from
  int to = kNoDay;           // --to
  bool averages = false;     // --averages
  bool logarithmic = false;  // --log
  std::string comparePath;   // --compare FILE.PRN, or ""
};

// `pfchart --svg FILE.PRN OUT.svg`: the chart of the host file `prnPath`,
// as the screen first shows it (with the days a column that show all of
// the dates asked for), written to `svgPath`. The picture is written
// under a temporary name beside it and renamed into place, so that nobody
// reads half of it and nothing else is touched. Returns the exit status
// (0, or 1 with a line on `errors`).
int writeSvgCommand(const std::string& prnPath, const std::string& svgPath, std::FILE* errors,
                    const SvgSettings& settings = {});

// `pfchart --svg --history SYMBOL OUT.svg`: the same for the records of
// `symbol` in HISTORY.DAT of the current directory, read as `pfchart
// --history` reads them.
int writeHistorySvgCommand(const std::string& symbol, const std::string& svgPath, std::FILE* errors,
                           const SvgSettings& settings = {});

}  // namespace pf::chart

#endif  // PF_CHART_SVG_COMMAND_H_
