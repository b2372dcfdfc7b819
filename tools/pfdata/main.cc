// pfdata: builds the suite's record files from CSV and quote files, puts
// and deletes a day's prices and a position, lists them as CSV, lists and
// converts original record files, moves record files between engines,
// and makes a demo suite. Every command is taken apart and dispatched
// here, with its usage and help.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "platform/quoted_value.h"
#include "recordmanager/record_layout.h"
#include "suite/new_suite.h"
#include "suite/restore_set.h"
#include "suite/suite_files.h"
#include "tools/pfdata/day_commands.h"
#include "tools/pfdata/demo_suite.h"
#include "tools/pfdata/legacy_commands.h"
#include "tools/pfdata/portfolio_symbols.h"
#include "tools/pfdata/record_convert.h"
#include "tools/pfdata/record_dump.h"
#include "tools/pfdata/record_import.h"

namespace {

// The record files of the suite in the current directory, which `price`
// and `delete` change.
const std::string kHistoryFile(pf::suite::kHistoryFile);
const std::string kPositionsFile(pf::suite::kPositionsFile);

// Printed to stderr after every usage error, under the one-line reason.
constexpr const char* kUsage =
    "usage: pfdata import history|positions FILE CSV|-\n"
    "       pfdata import history FILE CSV|- --symbol SYM\n"
    "       pfdata price SYMBOL [DATE] CLOSE [HIGH LOW [VOLUME]]\n"
    "       pfdata delete history SYMBOL [DATE] | delete position SYMBOL\n"
    "       pfdata dump FILE\n"
    "       pfdata init DIR | demo DIR\n"
    "       pfdata --help | --version\n"
    "       pfdata dump ORIGINAL [--key N]\n"
    "       pfdata convert ORIGINAL NEW\n"
    "       pfdata convert FILE TARGET\n";

// Printed to standard output for --help or -h, with status 0. It describes each command as the
// user sees it.
constexpr const char* kHelp =
    "pfdata keeps the portfolio suite's record files HISTORY.DAT and PORT.DAT.\n"
    "\n"
    "  import history|positions FILE CSV|-\n"
    "      Puts the records of CSV (RFC 4180, UTF-8; - reads standard input) into\n"
    "      the record file FILE, creating FILE when it is missing. A record whose\n"
    "      key is stored replaces it (history: symbol and date; positions: symbol),\n"
    "      so importing a CSV twice leaves FILE as after once. The first line\n"
    "      names the fields in record order:\n"
    "        history:   symbol,date,quoteA,quoteB,quoteC,quoteD,quoteE,amount\n"
    "        positions: symbol,kind,longText,shortText\n"
    "      Values are at most their field's width (symbol 7, date 10, quotes 7,\n"
    "      amount 11; kind 1, longText 40, shortText 12) in code page 437; dates\n"
    "      are mm-dd-yyyy or yyyy-mm-dd. quoteA, quoteD and quoteE are prices\n"
    "      (12, 12.375, 12 3/8), quoteB and quoteC prices or blank; a decimal\n"
    "      too long for its 7 characters is rounded to fit. On any error nothing\n"
    "      is imported; else one line says how many records were added and\n"
    "      replaced and how many prices rounded. History of a symbol that has no\n"
    "      position in the PORT.DAT beside FILE is named in a warning.\n"
    "  import history FILE CSV|- --symbol SYM\n"
    "      The same for a quote file of the symbol SYM, whose header names its\n"
    "      columns in any order and case: Date and Close (or Close/Last, Last,\n"
    "      Price), and Open, High, Low, Volume (or Vol) when it has them; other\n"
    "      columns, such as Adj Close, are left out. Close goes to quoteA, Open to\n"
    "      quoteB, High and Low to quoteD and quoteE (the Close without them),\n"
    "      Volume to amount.\n"
    "  price SYMBOL [DATE] CLOSE [HIGH LOW [VOLUME]]\n"
    "      Puts one day's record of SYMBOL into HISTORY.DAT of the current\n"
    "      directory, in place of the one stored for that day, as a quote file's\n"
    "      line would be. DATE (mm-dd-yyyy or yyyy-mm-dd) is today without it.\n"
    "      A price with a fraction is one argument: pfdata price IBM \"12 3/8\".\n"
    "  delete history SYMBOL [DATE]\n"
    "  delete position SYMBOL\n"
    "      Removes SYMBOL's history (of DATE alone when given) from HISTORY.DAT,\n"
    "      or its position from PORT.DAT, of the current directory, and says how\n"
    "      many records went; finding none is an error (status 1).\n"
    "  dump FILE\n"
    "      Writes the records of FILE as CSV to standard output, in the order the\n"
    "      programs read them (history by symbol and date, positions by kind\n"
    "      and symbol). FILE may be a pointer file naming a table on a\n"
    "      PostgreSQL server.\n"
    "  init DIR\n"
    "      Makes a new, empty suite in DIR: CONFIG.DAT exporting to DIR/charts,\n"
    "      that directory, PORT.DAT and HISTORY.DAT without records, and the\n"
    "      screen images, as demo does and with the same refusal.\n"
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
    "      date), a file any SQLite tool can open. All or nothing.\n"
    "  convert FILE TARGET\n"
    "      Copies every record of FILE, one of our record files or a pointer file,\n"
    "      to TARGET: the table a pointer file at TARGET names on a PostgreSQL\n"
    "      server (made when missing), or a new record file when nothing is at\n"
    "      TARGET. All or nothing, and only into a target without records; FILE\n"
    "      is never changed. Run it while no program has the suite open, then put\n"
    "      TARGET in FILE's place (mv FILE FILE.OLD; mv TARGET FILE).\n";

// Reports a malformed command line: the reason, then the whole usage, and status 2, which callers
// return straight from main.
int usageError(const std::string& why) {
  std::fprintf(stderr, "pfdata: %s\n%s", why.c_str(), kUsage);
  return 2;
}

// Reports a well-formed command that failed: the error alone, without usage, and status 1.
int failure(const std::string& error) {
  std::fprintf(stderr, "pfdata: %s\n", error.c_str());
  return 1;
}

// Finds the running program's directory through the /proc/self/exe link. When the link cannot be
// read it falls back to ".", so screen images are then looked for relative to the current
// directory.
std::string programDirectory() {
  std::error_code failed;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  return failed ? std::string(".") : self.parent_path().string();
}

// `import history|positions FILE CSV [--symbol SYM]`.
int import(int argc, char** argv) {
  std::vector<std::string> arguments;
  std::string symbol;
  bool symbolGiven = false;
  // Arguments start at argv[2], after the program name and the command word. Only the first
  // --symbol that has a value after it is taken as the option. A repeated --symbol, or one given
  // last, stays an ordinary argument and upsets the count below: "import history H.DAT q.csv
  // --symbol IBM --symbol X" leaves five arguments.
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--symbol") == 0 && i + 1 < argc && !symbolGiven) {
      symbol = argv[++i];
      symbolGiven = true;
    } else {
      arguments.push_back(argv[i]);
    }
  }
  // Exactly kind, FILE and CSV must remain, wherever --symbol SYM stood among them.
  if (arguments.size() != 3) return usageError("wrong number of arguments for \"import\"");
  const std::string& kind = arguments[0];
  if (kind != "history" && kind != "positions")
    return usageError("import needs history or positions, not " + pf::platform::quotedValue(kind));
  if (symbolGiven && kind != "history") return usageError("--symbol SYM is for history only");
  // An empty SYM is refused here because an empty symbol is what importCsvFile receives when
  // --symbol is absent. Passing it on would silently mean "no symbol".
  if (symbolGiven && symbol.empty()) return usageError("--symbol needs a symbol");
  std::string error;
  pf::pfdata::ImportResult result;
  auto layout =
      kind == "history" ? pf::recordmanager::historyLayout() : pf::recordmanager::positionsLayout();
  // arguments[2] may be "-", which importCsvFile reads as standard input.
  if (!pf::pfdata::importCsvFile(arguments[1], layout, arguments[2], symbol, result, error))
    return failure(error);
  // The summary goes to stdout and is flushed before the warnings go to stderr. Both then appear
  // in that order when the two streams share a terminal.
  std::printf("%s\n", pf::pfdata::importSummary(arguments[1], result, kind == "history").c_str());
  std::fflush(stdout);
  // Warnings name imported symbols that have no position in the PORT.DAT beside FILE. An empty
  // string writes nothing.
  std::fputs(pf::pfdata::positionWarnings(arguments[1], result.symbols).c_str(), stderr);
  return 0;
}

// Copies argv from `first` to the end into strings. When nothing follows, the vector is empty.
std::vector<std::string> argumentsFrom(int first, int argc, char** argv) {
  return first < argc ? std::vector<std::string>(argv + first, argv + argc)
                      : std::vector<std::string>();
}

int price(int argc, char** argv) {
  pf::pfdata::ImportResult result;
  bool usage = false;
  std::string error;
  // Without a DATE argument the day is todayDate(). `usage` separates a malformed command line
  // (usage text, status 2) from a failed write (status 1).
  if (!pf::pfdata::putDayPrice(kHistoryFile, argumentsFrom(2, argc, argv), pf::pfdata::todayDate(),
                               result, usage, error)) {
    return usage ? usageError(error) : failure(error);
  }
  std::printf("%s\n", pf::pfdata::importSummary(kHistoryFile, result).c_str());
  std::fflush(stdout);
  std::fputs(pf::pfdata::positionWarnings(kHistoryFile, result.symbols).c_str(), stderr);
  return 0;
}

int deleteCommand(int argc, char** argv) {
  const std::vector<std::string> arguments = argumentsFrom(2, argc, argv);
  std::size_t removed = 0;
  bool usage = false;
  std::string error;
  if (!pf::pfdata::deleteRecords(kHistoryFile, kPositionsFile, arguments, removed, usage, error))
    return usage ? usageError(error) : failure(error);
  // Messages name HISTORY.DAT when the first argument is "history" and PORT.DAT for anything else.
  const std::string file = arguments[0] == "history" ? kHistoryFile : kPositionsFile;
  // Removing nothing counts as a failure with status 1. The message repeats the symbol and, when
  // three arguments were given, the date.
  if (removed == 0) {
    return failure("nothing to delete: no " + arguments[0] + " of " +
                   pf::platform::quotedValue(arguments[1]) +
                   (arguments.size() == 3 ? " on " + pf::platform::quotedValue(arguments[2]) : "") +
                   " in " + file + "; 0 removed");
  }
  std::printf("%s: %zu removed\n", pf::platform::quotedPath(file).c_str(), removed);
  return 0;
}

// Shares its name with pf::pfdata::dumpOriginal but is the local wrapper. The notice about
// left-out variable parts goes to stderr even when the dump succeeds, while the listing itself
// goes to stdout.
int dumpOriginal(const std::string& path, int keyNumber) {
  std::string notice, error;
  bool dumped = pf::pfdata::dumpOriginal(path, keyNumber, stdout, notice, error);
  if (!notice.empty()) std::fprintf(stderr, "pfdata: %s\n", notice.c_str());
  return dumped ? 0 : failure(error);
}

// `dump FILE`, or `dump ORIGINAL [--key N]` for an original record file.
int dump(int argc, char** argv) {
  std::string path;
  // Stays -1 unless --key is given. dumpOriginal reads -1 as the key the programs use, or key 0.
  int key = -1;
  bool keyGiven = false, bad = false;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--key" && i + 1 < argc && !keyGiven) {
      std::string number = argv[++i];
      keyGiven = true;
      // N must be one to three decimal digits, so std::stoi below can neither throw nor overflow.
      // "--key 1000" and "--key -1" both mark the command line bad.
      bad = bad || number.empty() || number.size() > 3 ||
            number.find_first_not_of("0123456789") != std::string::npos;
      if (!bad) key = std::stoi(number);
    } else if (path.empty() && arg != "--key") {
      path = arg;
    } else {
      bad = true;
    }
  }
  // Without --key, only "dump FILE" is accepted, checked through argc. The file's signature then
  // picks the listing: originals go to dumpOriginal with key -1, and anything else to dumpCsv.
  if (!keyGiven) {
    if (argc != 3) return usageError("wrong number of arguments for dump");
    if (pf::pfdata::isOriginalRecordFile(path)) return dumpOriginal(path, key);
    std::string error;
    return pf::pfdata::dumpCsv(path, stdout, error) ? 0 : failure(error);
  }
  if (bad || path.empty()) return usageError("dump takes FILE and --key N");
  // --key means nothing for our own record files, so there it is a usage error rather than a
  // failed dump.
  if (!pf::pfdata::isOriginalRecordFile(path)) {
    return usageError("--key N works on original record files only");
  }
  return dumpOriginal(path, key);
}

// `convert ORIGINAL NEW`, or `convert FILE TARGET` between our engines.
int convert(const std::string& sourcePath, const std::string& targetPath) {
  std::string error;
  // The source's signature chooses the path. An original is rebuilt by convertOriginal, which
  // prints nothing on success. Any other source is copied by convertRecordFile, and the number of
  // records copied is printed. Either failure adds "; nothing was converted".
  if (pf::pfdata::isOriginalRecordFile(sourcePath)) {
    return pf::pfdata::convertOriginal(sourcePath, targetPath, error)
               ? 0
               : failure(error + "; nothing was converted");
  }
  std::size_t copied = 0;
  if (!pf::pfdata::convertRecordFile(sourcePath, targetPath, copied, error))
    return failure(error + "; nothing was converted");
  std::printf("%s: %zu records converted into %s\n", pf::platform::quotedPath(sourcePath).c_str(),
              copied, pf::platform::quotedPath(targetPath).c_str());
  return 0;
}

// `demo DIR` or `init DIR`.
int newSuite(const std::string& command, const std::string& dir) {
  std::string warnings, error;
  // Screen images are looked for from this program's own directory, as found by programDirectory.
  const std::string screens = pf::suite::screenImageDirectory(programDirectory());
  // Any command reaching here other than demo is init, which makes the same files without records.
  // Warnings go to stderr whether or not the suite was made.
  bool made = command == "demo" ? pf::pfdata::makeDemoSuite(dir, screens, warnings, error)
                                : pf::pfdata::makeEmptySuite(dir, screens, warnings, error);
  std::fputs(warnings.c_str(), stderr);
  return made ? 0 : failure(error);
}

}  // namespace

int main(int argc, char** argv) {
  // With no command the string is empty, which falls through to the "no command given" usage
  // error.
  const std::string command = argc > 1 ? argv[1] : "";
  // Help is answered whatever follows it, while --version only stands alone. Both are handled
  // before the restore step, so they never touch the suite.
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
  if (command == "import") return import(argc, argv);
  if (command == "price") return price(argc, argv);
  if (command == "delete") return deleteCommand(argc, argv);
  // convert, demo and init are dispatched only with their exact argument counts; the other
  // commands check their own arguments.
  if (command == "convert" && argc == 4) return convert(argv[2], argv[3]);
  if ((command == "demo" || command == "init") && argc == 3) return newSuite(command, argv[2]);
  if (command == "convert" || command == "demo" || command == "init") {
    return usageError("wrong number of arguments for " + pf::platform::quotedValue(command));
  }
  return usageError(command.empty() ? "no command given"
                                    : "unknown command " + pf::platform::quotedValue(command));
}
