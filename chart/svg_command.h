#ifndef PF_CHART_SVG_COMMAND_H_
#define PF_CHART_SVG_COMMAND_H_

#include <cstdio>
#include <string>

namespace pf::chart {

// `pfchart --svg FILE.PRN OUT.svg`: the chart of the host file `prnPath`,
// as the screen first shows it, written to `svgPath`. The picture is
// written under a temporary name beside it and renamed into place, so
// that nobody reads half of it and nothing else is touched. Returns the
// exit status (0, or 1 with a line on `errors`).
int writeSvgCommand(const std::string& prnPath, const std::string& svgPath, std::FILE* errors);

// `pfchart --svg --history SYMBOL OUT.svg`: the same for the records of
// `symbol` in HISTORY.DAT of the current directory, read as `pfchart
// --history` reads them.
int writeHistorySvgCommand(const std::string& symbol, const std::string& svgPath,
                           std::FILE* errors);

}  // namespace pf::chart

#endif  // PF_CHART_SVG_COMMAND_H_
