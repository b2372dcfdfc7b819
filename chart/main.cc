// pfchart: charts of the .PRN files that prnexport writes, on the
// terminal, or as an SVG picture.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "chart/chart_files.h"
#include "chart/chart_program.h"
#include "chart/chart_screen.h"
#include "chart/svg_command.h"
#include "cli/command_line.h"
#include "console/console.h"
#include "platform/display_adapter.h"
#include "platform/drive_table.h"
#include "platform/host_file_service.h"
#include "platform/machine.h"
#include "platform/terminal_backend.h"
#include "suite/restore_set.h"

namespace {

constexpr char kUsage[] =
    "usage: pfchart [FILE.PRN | --history SYMBOL] | --svg {FILE.PRN | --history SYMBOL} OUT.svg"
    " | --help | --version\n";

constexpr char kHelp[] =
    "pfchart shows the price history in a .PRN file of prnexport as a chart.\n"
    "\n"
    "  pfchart                     the .PRN files of the export directory that\n"
    "                              CONFIG.DAT (current directory) names\n"
    "  pfchart FILE.PRN            that file alone\n"
    "  pfchart --history SYMBOL    the symbol's records in HISTORY.DAT (current\n"
    "                              directory), as its .PRN file would show them\n"
    "  pfchart --svg FILE.PRN OUT.svg\n"
    "  pfchart --svg --history SYMBOL OUT.svg\n"
    "                              the chart as an SVG picture; no terminal needed\n"
    "\n"
    "With no .PRN file in the export directory, pfchart goes through the symbols\n"
    "of HISTORY.DAT instead.\n"
    "\n"
    "Keys: Left Right and PgUp PgDn move in time, + and - change the days a\n"
    "column, Home End go to the start and end, N P (Tab) to the next or previous\n"
    "file, Esc returns to the menu program PFMENU.\n";

// With `file` that file, with `symbol` its history, else the files of the
// export directory or the history of every symbol.
[[noreturn]] void runOnTerminal(const std::string* file, const std::string* symbol = nullptr) {
  using namespace pf::platform;
  std::string problems;
  const DriveTable drives = DriveTable::fromSetting(problems);
  if (!problems.empty()) std::cerr << "pfchart: drive setting: " << problems;
  pf::suite::finishInterruptedRestoreAtStart("pfchart");
  const pf::chart::HistorySource history = pf::chart::historyInCurrentDirectory();
  if (symbol) {
    if (auto problem = pf::chart::checkHistory(history, *symbol); !problem.empty()) {
      std::cerr << "pfchart: " << problem << '\n';
      std::exit(1);
    }
  }
  auto backend = TerminalBackend::start("pfchart");
  DisplayAdapter display(!backend->colourCapable());
  HostFileService files(drives);
  Machine machine{display, *backend, files, drives};
  pf::console::Console console(machine, std::string(pf::chart::kChartNotice));
  pf::chart::ChartFiles chartFiles;
  if (file) {
    chartFiles.paths.push_back(pf::chart::dosPathOfHostPath(*file));
  } else if (symbol) {
    chartFiles.paths.push_back(*symbol);
    chartFiles.history = history;
  } else {
    if (std::string directory; pf::chart::exportDirectory(console, directory, chartFiles.problem)) {
      chartFiles = pf::chart::prnFilesIn(files, directory);
    }
    chartFiles = pf::chart::historyInstead(std::move(chartFiles), history);
  }
  pf::chart::runChart(console, chartFiles);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (argc == 1) runOnTerminal(nullptr);
  if (argc == 2 && (first == "--help" || first == "-h")) {
    std::fputs(kHelp, stdout);
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && first == "--version") {
    pf::cli::printVersion("pfchart");
    return 0;
  }
  if (argc == 3 && first == "--history") {
    const std::string symbol = argv[2];
    runOnTerminal(nullptr, &symbol);
  }
  if (argc == 5 && first == "--svg" && std::string(argv[2]) == "--history") {
    return pf::chart::writeHistorySvgCommand(argv[3], argv[4], stderr);
  }
  if (argc == 4 && first == "--svg" && std::string(argv[2]) != "--history")
    return pf::chart::writeSvgCommand(argv[2], argv[3], stderr);
  if (argc == 2 && !first.empty() && first[0] != '-' &&
      !pf::chart::dosPathOfHostPath(first).empty()) {
    runOnTerminal(&first);
  }
  std::fputs(kUsage, stderr);
  return 2;
}
