/*
 * Reads the positions file beside a history file and reports which of a set of blank-padded
 * symbols hold no position there. symbolsWithoutPosition reads every record along key 1, puts the
 * first kSymbolWidth bytes of each into a set, then lists each requested symbol not in that set
 * with its trailing blanks cut. positionWarnings turns that list into warning lines, naming at
 * most kNamedAtMost symbols and counting the rest. A read failure other than end of file or a
 * missing file comes back as `problem`, and the set built up to that point still decides the list.
 */
#include "tools/pfdata/portfolio_symbols.h"

#include <filesystem>

#include "platform/quoted_value.h"
#include "recordmanager/open_record_file.h"
#include "suite/suite_files.h"

namespace pf::pfdata {

namespace {

constexpr std::size_t kSymbolWidth = 7;
constexpr std::size_t kNamedAtMost = 20;

// Cuts trailing blanks: "AB     " gives "AB"; an all-blank symbol gives "" because npos + 1 wraps
// to 0.
std::string withoutBlanks(const std::string& symbol) {
  return symbol.substr(0, symbol.find_last_not_of(' ') + 1);
}

// The positions file sits in the history file's directory: for "data/x" the result is "data/"
// joined with kPositionsFile.
std::string portfolioPath(const std::string& historyPath) {
  return (std::filesystem::path(historyPath).parent_path() / suite::kPositionsFile).string();
}

}  // namespace

std::vector<std::string> symbolsWithoutPosition(const std::string& historyPath,
                                                const std::set<std::string>& symbols,
                                                std::string& problem) {
  const std::string path = portfolioPath(historyPath);
  std::set<std::string> held;
  recordmanager::Status status = recordmanager::kOk;
  auto file = recordmanager::openRecordFile(path, status);
  if (file) {
    std::string_view record, key;
    // Key 1, kind then symbol, is the key every positions file has.
    for (status = file->getGreaterOrEqual(1, "", record, key); status == recordmanager::kOk;
         status = file->getNext(record, key)) {
      held.insert(std::string(record.substr(0, kSymbolWidth)));
    }
  }
  // A missing PORT.DAT holds no position: every symbol is named.
  if (status != recordmanager::kOk && status != recordmanager::kEndOfFile &&
      status != recordmanager::kFileNotFound) {
    problem =
        "cannot read " + platform::quotedPath(path) + " (status " + std::to_string(status) + ")";
  }
  // Walks `symbols` in set order, so the result is sorted by the padded symbol.
  std::vector<std::string> missing;
  for (const std::string& symbol : symbols) {
    if (!held.contains(symbol)) missing.push_back(withoutBlanks(symbol));
  }
  return missing;
}

std::string positionWarnings(const std::string& historyPath, const std::set<std::string>& symbols) {
  std::string problem;
  const std::vector<std::string> missing = symbolsWithoutPosition(historyPath, symbols, problem);
  std::string warnings;
  // The read problem gets a line only when some symbol is listed, because with nothing missing
  // there is nothing it could have hidden.
  if (!problem.empty() && !missing.empty())
    warnings = "pfdata: warning: " + problem + ", so no symbol could be looked up there\n";
  // With 23 missing symbols, the first 20 get a line each here, and the lines below add "and 3
  // more".
  for (std::size_t i = 0; i < missing.size() && i < kNamedAtMost; ++i) {
    warnings += "pfdata: warning: " + platform::quotedValue(missing[i]) + " has no position in " +
                platform::quotedPath(portfolioPath(historyPath)) +
                ": its history is kept, and exported once the position exists\n";
  }
  if (missing.size() > kNamedAtMost)
    warnings += "pfdata: warning: and " + std::to_string(missing.size() - kNamedAtMost) +
                " more symbols without a position\n";
  return warnings;
}

}  // namespace pf::pfdata
