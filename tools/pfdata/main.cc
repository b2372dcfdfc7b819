// pfdata: builds the suite's record files from CSV, lists them as CSV,
// lists and converts original record files, and makes a demo suite. Every
// command is taken apart and dispatched here, with its usage and help.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "cli/command_line.h"
#include "platform/quoted_value.h"
#include "recordmanager/record_layout.h"
#include "suite/new_suite.h"
#include "suite/restore_set.h"
#include "tools/pfdata/demo_suite.h"
#include "tools/pfdata/legacy_commands.h"
#include "tools/pfdata/record_dump.h"
#include "tools/pfdata/record_import.h"

namespace {

constexpr const char* kUsage =
    "usage: pfdata import history|positions FILE CSV\n"
    "       pfdata dump FILE\n"
    "       pfdata demo DIR\n"
    "       pfdata --help | --version\n"
    "       pfdata dump ORIGINAL [--key N]\n"
    "       pfdata convert ORIGINAL NEW\n";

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
    "      in ../share/pfsuite from it. Makes new files only: a DIR that already\n"
    "      holds any of them (or a link of such a name) is refused, nothing written.\n"
    "  dump ORIGINAL [--key N]\n"
    "      Lists a record file of the old DOS suite as it is: history (63-byte\n"
    "      records) and positions (60-byte records) as the CSV above, any other\n"
    "      file as one line of hex per record; in key order, of key N when given.\n"
    "      Of variable-length records only the fixed part is listed.\n"
    "  convert ORIGINAL NEW\n"
    "      Makes NEW, one of our record files, from the old suite's history or\n"
    "      positions file ORIGINAL: our keys (history by symbol and calendar\n"
    "      date), a file any SQLite tool can open. All or nothing.\n";

int usageError(const std::string& why) {
  std::fprintf(stderr, "pfdata: %s\n%s", why.c_str(), kUsage);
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
    return usageError("import needs history or positions, not " + pf::platform::quotedValue(kind));
  std::string error;
  auto layout =
      kind == "history" ? pf::recordmanager::historyLayout() : pf::recordmanager::positionsLayout();
  return pf::pfdata::importCsvFile(file, layout, csvPath, error) ? 0 : failure(error);
}

int dumpOriginal(const std::string& path, int keyNumber) {
  std::string notice, error;
  bool dumped = pf::pfdata::dumpOriginal(path, keyNumber, stdout, notice, error);
  if (!notice.empty()) std::fprintf(stderr, "pfdata: %s\n", notice.c_str());
  return dumped ? 0 : failure(error);
}

// `dump FILE`, or `dump ORIGINAL [--key N]` for an original record file.
int dump(int argc, char** argv) {
  std::string path;
  int key = -1;
  bool keyGiven = false, bad = false;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--key" && i + 1 < argc && !keyGiven) {
      std::string number = argv[++i];
      keyGiven = true;
      bad = bad || number.empty() || number.size() > 3 ||
            number.find_first_not_of("0123456789") != std::string::npos;
      if (!bad) key = std::stoi(number);
    } else if (path.empty() && arg != "--key") {
      path = arg;
    } else {
      bad = true;
    }
  }
  if (!keyGiven) {
    if (argc != 3) return usageError("wrong number of arguments for dump");
    if (pf::pfdata::isOriginalRecordFile(path)) return dumpOriginal(path, key);
    std::string error;
    return pf::pfdata::dumpCsv(path, stdout, error) ? 0 : failure(error);
  }
  if (bad || path.empty()) return usageError("dump takes FILE and --key N");
  if (!pf::pfdata::isOriginalRecordFile(path)) {
    return usageError("--key N works on original record files only");
  }
  return dumpOriginal(path, key);
}

int convert(const std::string& originalPath, const std::string& newPath) {
  std::string error;
  return pf::pfdata::convertOriginal(originalPath, newPath, error)
             ? 0
             : failure(error + "; nothing was converted");
}

int demo(const std::string& dir) {
  std::string warnings, error;
  bool made = pf::pfdata::makeDemoSuite(dir, pf::suite::screenImageDirectory(programDirectory()),
                                        warnings, error);
  std::fputs(warnings.c_str(), stderr);
  return made ? 0 : failure(error);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "--help" || command == "-h") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (command == "--version" && argc == 2) {
    pf::cli::printVersion("pfdata");
    return 0;
  }
  pf::suite::finishInterruptedRestoreAtStart("pfdata");  // before anything is written
  if (command == "dump") return dump(argc, argv);
  if (command == "import" && argc == 5) return import(argv[2], argv[3], argv[4]);
  if (command == "convert" && argc == 4) return convert(argv[2], argv[3]);
  if (command == "demo" && argc == 3) return demo(argv[2]);
  if (command == "import" || command == "convert" || command == "demo") {
    return usageError("wrong number of arguments for " + pf::platform::quotedValue(command));
  }
  return usageError(command.empty() ? "no command given"
                                    : "unknown command " + pf::platform::quotedValue(command));
}
