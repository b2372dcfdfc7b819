// pfdata: builds the suite's record files from CSV, lists them as CSV and
// makes a demo suite. See usage() below.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "cli/command_line.h"
#include "recordmanager/record_layout.h"
#include "tools/pfdata/demo_suite.h"
#include "tools/pfdata/legacy_commands.h"
#include "tools/pfdata/record_dump.h"
#include "tools/pfdata/record_import.h"

namespace {

constexpr const char* kUsage =
    "usage: pfdata import history|positions FILE CSV\n"
    "       pfdata dump FILE\n"
    "       pfdata demo DIR\n"
    "       pfdata --help | --version\n";

constexpr const char* kHelp =
    "pfdata keeps the portfolio suite's record files HISTORY.DAT and PORT.DAT.\n"
    "\n"
    "  import history|positions FILE CSV\n"
    "      Adds the records of CSV (RFC 4180, UTF-8) to the record file FILE,\n"
    "      creating FILE when it is missing. The first line names the fields in\n"
    "      record order:\n"
    "        history:   symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount\n"
    "        positions: symbol,kind,longText,shortText\n"
    "      Values are at most their field's width (symbol 7, date 10, quotes 7,\n"
    "      amount 11; kind 1, longText 40, shortText 12) in code page 437 and\n"
    "      dates are mm-dd-yyyy. On any error nothing is added.\n"
    "  dump FILE\n"
    "      Writes the records of FILE as CSV to standard output, in the order the\n"
    "      programs read them (history by symbol and date, positions by kind\n"
    "      and symbol).\n"
    "  demo DIR\n"
    "      Makes a demo suite in DIR: CONFIG.DAT exporting to DIR/charts, PORT.DAT,\n"
    "      HISTORY.DAT and the screen images found beside this program or, installed,\n"
    "      in ../share/pfsuite from it.\n";

int usageError(const std::string& why) {
  std::fprintf(stderr, "pfdata: %s\n%s%s", why.c_str(), kUsage, pf::pfdata::kOriginalFileUsage);
  return 2;
}

int failure(const std::string& error) {
  std::fprintf(stderr, "pfdata: %s\n", error.c_str());
  return 1;
}

std::string programDirectory() {
  std::error_code failed;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  return failed ? std::string(".") : self.parent_path().string();
}

int import(const std::string& kind, const std::string& file, const std::string& csvPath) {
  if (kind != "history" && kind != "positions")
    return usageError("import needs history or positions, not " + kind);
  std::string error;
  auto layout =
      kind == "history" ? pf::recordmanager::historyLayout() : pf::recordmanager::positionsLayout();
  return pf::pfdata::importCsvFile(file, layout, csvPath, error) ? 0 : failure(error);
}

int dump(const std::string& file) {
  std::string error;
  return pf::pfdata::dumpCsv(file, stdout, error) ? 0 : failure(error);
}

int demo(const std::string& dir) {
  std::string warnings, error;
  bool made = pf::pfdata::makeDemoSuite(dir, pf::pfdata::screenImageDirectory(programDirectory()),
                                        warnings, error);
  std::fputs(warnings.c_str(), stderr);
  return made ? 0 : failure(error);
}

}  // namespace

int main(int argc, char** argv) {
  if (int status; pf::pfdata::runOriginalFileCommand(argc, argv, status)) return status;
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "--help" || command == "-h") {
    std::fputs(kHelp, stdout);
    std::fputs(pf::pfdata::kOriginalFileHelp, stdout);
    return 0;
  }
  if (command == "--version" && argc == 2) {
    pf::cli::printVersion("pfdata");
    return 0;
  }
  if (command == "import" && argc == 5) return import(argv[2], argv[3], argv[4]);
  if (command == "dump" && argc == 3) return dump(argv[2]);
  if (command == "demo" && argc == 3) return demo(argv[2]);
  if (command == "import" || command == "dump" || command == "demo") {
    return usageError("wrong number of arguments for " + command);
  }
  return usageError(command.empty() ? "no command given" : "unknown command " + command);
}
