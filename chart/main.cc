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
#include "chart/history_series.h"
#include "chart/prn_date.h"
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

// Printed after every usage error on stderr and after the help on stdout.
constexpr char kUsage[] =
    "usage: pfchart [--from DATE] [--to DATE] [FILE.PRN | --history SYMBOL]"
    " | --svg {FILE.PRN | --history SYMBOL} OUT.svg [--size WxH] [--from DATE] [--to DATE]"
    " [--averages] [--log] [--compare OTHER.PRN] | --help | --version\n";

constexpr char kHelp[] =
    "pfchart shows the price history in a .PRN file of prnexport as a chart.\n"
    "\n"
    "  pfchart                     the .PRN files of the export directory that\n"
    "                              CONFIG.DAT (current directory) names\n"
    "  pfchart FILE.PRN            that file alone; Esc or q ends it\n"
    "  pfchart --history SYMBOL    the symbol's records in HISTORY.DAT (current\n"
    "                              directory), as its .PRN file would show them\n"
    "  pfchart --svg FILE.PRN OUT.svg\n"
    "  pfchart --svg --history SYMBOL OUT.svg\n"
    "                              the chart as an SVG picture; no terminal needed\n"
    "\n"
    "  --from DATE, --to DATE      the first and last day shown, as mm-dd-yyyy or\n"
    "                              yyyy-mm-dd\n"
    "  --size WxH                  the picture's size, 400x240 to 8000x4000\n"
    "                              (default 800x400)\n"
    "  --averages                  the 50- and 200-day moving averages too\n"
    "  --log                       a logarithmic price axis\n"
    "  --compare OTHER.PRN         another file on the same chart, both in percent\n"
    "\n"
    "Keys: Left Right move the cursor (row 24 shows its column), PgUp PgDn a\n"
    "screenful, Home End to the start and end, + and - change the days a column,\n"
    "A the moving averages, L the logarithmic axis, C compares with the next file,\n"
    "F and T make the cursor's day the first or last shown, R shows all again,\n"
    "N P (Tab) the next or previous file, Esc or q returns to the menu program\n"
    "PFMENU (to the shell when a file or a symbol was named).\n"
    "\n"
    "With no .PRN file in the export directory, pfchart goes through the symbols\n"
    "of HISTORY.DAT instead.\n";

// Exits with status 2; an empty why prints only the usage.
[[noreturn]] void usageError(const std::string& why) {
  if (!why.empty()) std::fprintf(stderr, "pfchart: %s\n", why.c_str());
  std::fputs(kUsage, stderr);
  std::exit(2);
}

int dateArgument(const char* option, const char* text) {
  const auto date = pf::chart::readDateText(text);
  if (!date) usageError(std::string(option) + ": not a date (mm-dd-yyyy or yyyy-mm-dd)");
  return pf::chart::dayNumber(*date);
}

pf::chart::SvgSize sizeArgument(const char* text) {
  int width = 0, height = 0;
  char end = 0;
  const auto& least = pf::chart::kSmallestSvg;
  const auto& most = pf::chart::kLargestSvg;
  // %5d reads at most five digits each and %c catches anything after the height: "800x400"
  // converts 2 items and passes, while "800x400px" converts 3 and "800" only 1, and both fail, as
  // does a size outside kSmallestSvg to kLargestSvg.
  if (std::sscanf(text, "%5dx%5d%c", &width, &height, &end) != 2 || width < least.width ||
      height < least.height || width > most.width || height > most.height) {
    usageError("--size: WxH from " + std::to_string(least.width) + "x" +
               std::to_string(least.height) + " to " + std::to_string(most.width) + "x" +
               std::to_string(most.height));
  }
  return {width, height};
}

// With `file` that file, with `symbol` its history, else the files of the
// export directory or the history of every symbol.
[[noreturn]] void runOnTerminal(const std::string* file, const std::string* symbol,
                                const pf::chart::ChartStart& start) {
  using namespace pf::platform;
  // Drive-setting problems are reported but do not stop the program.
  std::string problems;
  const DriveTable drives = DriveTable::fromSetting(problems);
  if (!problems.empty()) std::cerr << "pfchart: drive setting: " << problems;
  pf::suite::finishInterruptedRestoreAtStart("pfchart");
  const pf::chart::HistorySource history = pf::chart::historyInCurrentDirectory();
  // A named symbol is checked before the terminal is taken over, so its message reaches stderr on
  // the plain shell and the program exits with 1.
  if (symbol) {
    if (auto problem = pf::chart::checkHistory(history, *symbol); !problem.empty()) {
      std::cerr << "pfchart: " << problem << '\n';
      std::exit(1);
    }
  }
  auto backend = TerminalBackend::start("pfchart", ScreenPlacement::kWholeTerminal);
  DisplayAdapter display(!backend->colourCapable());
  HostFileService files(drives);
  Machine machine{display, *backend, files, drives};
  pf::console::Console console(machine, std::string(pf::chart::kChartNotice));
  pf::chart::ChartFiles chartFiles;
  if (file) {
    chartFiles.paths.push_back(pf::chart::dosPathOfHostPath(*file));
  } else if (symbol) {
    // The symbol stands where a path would be, and history says which file to read it from.
    chartFiles.paths.push_back(*symbol);
    chartFiles.history = history;
  } else {
    // Only a found export directory is searched for .PRN files; otherwise its problem stays in
    // chartFiles.
    if (std::string directory; pf::chart::exportDirectory(console, directory, chartFiles.problem)) {
      chartFiles = pf::chart::prnFilesIn(files, directory);
    }
    // Called whether or not the directory was found, so an empty or missing export list falls back
    // to the symbols of HISTORY.DAT, while a list with files passes through.
    chartFiles = pf::chart::historyInstead(std::move(chartFiles), history);
  }
  pf::chart::runChart(console, chartFiles, start);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  // --help and --version count only as the sole argument; anywhere else they start with '-' and
  // fall to the usage error in the loop.
  if (argc == 2 && (first == "--help" || first == "-h")) {
    std::fputs(kHelp, stdout);
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && first == "--version") {
    pf::cli::printVersion("pfchart");
    return 0;
  }
  const bool svg = first == "--svg";
  // --svg --history SYMBOL OUT.svg names a symbol where a file would be.
  const bool svgHistory = svg && argc > 2 && std::string(argv[2]) == "--history";
  // Both the fewest arguments svg needs and the index options start at: "pfchart --svg IN.PRN
  // OUT.svg" has 4, and with --history SYMBOL in place of IN.PRN, 5.
  const int svgArguments = svgHistory ? 5 : 4;
  if (svg && argc < svgArguments) usageError("");
  pf::chart::SvgSettings settings;
  const std::string* file = nullptr;
  const std::string* symbol = nullptr;
  std::string named, symbolNamed;
  // In svg mode the input and output were taken by position, so the loop starts after them.
  for (int i = svg ? svgArguments : 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // A value option given last has no value and falls through to the usage error.
    const bool hasValue = i + 1 < argc;
    // --history is taken once, only when no file was named, and never in svg mode, where it is
    // positional.
    if (!svg && argument == "--history" && hasValue && !file && !symbol) {
      symbolNamed = argv[++i];
      symbol = &symbolNamed;
    } else if (argument == "--from" && hasValue) {
      settings.from = dateArgument("--from", argv[++i]);
    } else if (argument == "--to" && hasValue) {
      settings.to = dateArgument("--to", argv[++i]);
    } else if (svg && argument == "--size" && hasValue) {
      settings.size = sizeArgument(argv[++i]);
    } else if (svg && argument == "--compare" && hasValue) {
      settings.comparePath = argv[++i];
    } else if (svg && argument == "--averages") {
      settings.averages = true;
    } else if (svg && argument == "--log") {
      settings.logarithmic = true;
    } else if (!svg && !file && !symbol && !argument.empty() && argument[0] != '-' &&
               !pf::chart::dosPathOfHostPath(argument).empty()) {
      named = argument;
      file = &named;
    } else {
      usageError("");
    }
  }
  // Only when both dates are given can they be out of order.
  if (settings.from != pf::chart::kNoDay && settings.to != pf::chart::kNoDay &&
      settings.from > settings.to) {
    usageError("--from is after --to");
  }
  // Here argv[3] is the symbol and argv[4] the output; in plain svg argv[2] is the .PRN file and
  // argv[3] the output.
  if (svgHistory) return pf::chart::writeHistorySvgCommand(argv[3], argv[4], stderr, settings);
  if (svg) return pf::chart::writeSvgCommand(argv[2], argv[3], stderr, settings);
  // The first ChartStart field is set when a file or symbol was named, the case in which the help
  // says Esc returns to the shell.
  runOnTerminal(file, symbol, {file != nullptr || symbol != nullptr, settings.from, settings.to});
}
