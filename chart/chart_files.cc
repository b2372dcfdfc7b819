/*
 * Finds what the chart goes through and reads one entry of it. exportDirectory reads CONFIG.DAT
 * with the pricing reader to learn the export directory. prnFilesIn lists the .PRN files there,
 * and historyInstead swaps in a history file's symbols when there are none. readChartEntry then
 * reads an entry from the history or, after checking that the DOS path resolves to a regular host
 * file, from the .PRN file. A temporary console trap turns any failure during the configuration
 * read into an exception, so the chart reports it instead of retrying.
 */
#include "chart/chart_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/quoted_value.h"
#include "pricing/configuration.h"
#include "suite/suite_files.h"

namespace pf::chart {
namespace {

// Gives up on the first failure instead of retrying: the chart reports
// it and goes on without the file.
struct GiveUp {
  // The error number travels from the trap to the catch in exportDirectory, which puts it into the
  // message.
  int errorNumber;
};
// handle throws instead of returning, so the failure unwinds straight out of readConfiguration.
class GiveUpTrap : public console::ErrorTrap {
 public:
  void handle(int errorNumber) override { throw GiveUp{errorNumber}; }
};

// The size must be over 4 so that a name like "X.PRN" passes and a bare ".PRN" does not. The
// extension is compared in upper case, so "ibm.prn" counts as well.
bool isPrnName(const std::string& name) {
  if (name.size() <= 4 || name.find('\\') != std::string::npos) return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  std::string extension = name.substr(name.size() - 4);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return extension == ".PRN";
}

std::string failureText(std::string_view subject, int errorNumber) {
  return std::string(subject) + ": " + std::string(platform::describeError(errorNumber));
}

}  // namespace

bool exportDirectory(console::Console& console, std::string& directory, std::string& problem) {
  pricing::Configuration configuration;
  std::optional<platform::FileHandle> openFile;
  GiveUpTrap trap;
  // The caller's trap is saved here and put back on both the success and the failure path, so only
  // this one read gives up on a failure.
  console::ErrorTrap& previous = console.trap();
  console.setTrap(trap);
  bool read = true;
  try {
    pricing::readConfiguration(console, configuration, openFile);
  } catch (const GiveUp& failure) {
    // A handle still set when the reader threw is closed here, so the failed read leaves no file
    // open.
    if (openFile) console.machine().files.close(*openFile);
    problem = failureText(suite::kConfigurationFile, failure.errorNumber) +
              " - it names the directory of the .PRN files";
    read = false;
  }
  console.setTrap(previous);
  if (!read) return false;
  // For example, a drive "C" and a directory "\PF" give "C:\PF\", which prnFilesIn can append
  // names to.
  directory = configuration.exportDrive() + ":" + configuration.exportDir() + "\\";
  return true;
}

ChartFiles prnFilesIn(platform::FileService& files, const std::string& directory) {
  ChartFiles found;
  std::vector<platform::DirectoryEntry> entries;
  // A listing error returns at once with no paths, and the problem names the quoted directory.
  if (auto e = files.list(directory, entries)) {
    found.problem = failureText(platform::quotedValue(directory), e);
    return found;
  }
  std::vector<std::string> names;
  for (const auto& entry : entries) {
    if (!entry.directory && isPrnName(entry.name)) names.push_back(entry.name);
  }
  // In the order a person reads a list of names: letters in either case
  // together.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const auto upper = [](const std::string& s) {
      std::string u = s;
      for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return u;
    };
    const std::string ua = upper(a), ub = upper(b);
    // Names that are equal apart from case fall back to byte order, which keeps the order strict:
    // "IBM.PRN" sorts before "ibm.prn".
    return ua != ub ? ua < ub : a < b;
  });
  if (names.empty()) found.problem = "No .PRN files in " + platform::quotedValue(directory);
  // Past the limit, the truncation message replaces the empty-list message, and only the first
  // kMostFiles names in sorted order are kept.
  if (names.size() > kMostFiles) {
    found.problem = "Only the first " + std::to_string(kMostFiles) + " of " +
                    std::to_string(names.size()) + " .PRN files are shown";
    names.resize(kMostFiles);
  }
  for (const auto& name : names) found.paths.push_back(directory + name);
  return found;
}

ChartFiles historyInstead(ChartFiles files, const HistorySource& history) {
  // A non-empty list is returned unchanged and the history file is not consulted.
  if (!files.paths.empty()) return files;
  ChartFiles symbols;
  bool more = false;
  // When the history cannot be listed or holds nothing, the empty list comes back with the reason
  // appended after "; ".
  if (auto problem = historySymbols(history, kMostFiles, symbols.paths, more); !problem.empty()) {
    files.problem += "; " + problem;
    return files;
  }
  if (symbols.paths.empty()) {
    files.problem += "; no history in " + history.name;
    return files;
  }
  // The message keeps the .PRN problem as its lead; a truncated symbol list replaces it with the
  // truncation notice.
  symbols.problem = files.problem + " - the history in " + history.name + " is shown";
  if (more) {
    symbols.problem = "Only the first " + std::to_string(kMostFiles) + " symbols of " +
                      history.name + " are shown";
  }
  // Once history is set, chartNameOf and readChartEntry treat each path as a symbol of that
  // history file.
  symbols.history = history;
  return symbols;
}

std::string chartNameOf(const ChartFiles& files, std::size_t index) {
  if (files.history) return files.paths[index] + " in " + files.history->name;
  return fileNameOf(files.paths[index]);
}

std::string readChartEntry(console::Console& console, StoredPriceReader& prices,
                           const ChartFiles& files, std::size_t index, PrnSeries& series) {
  const std::string& path = files.paths[index];
  if (files.history) {
    std::string problem = readHistorySeries(*files.history, path, prices, series);
    // A read that succeeds but is marked tooLarge still gets a message, from tooManyRecords.
    if (problem.empty() && series.tooLarge) problem = tooManyRecords(*files.history, path);
    return problem;
  }
  // The path is checked before the file is opened, so a pipe or a device never reaches
  // readPrnFile.
  if (auto why = unreadableBecause(console.machine().drives, path); !why.empty()) {
    return platform::quotedValue(fileNameOf(path)) + ": " + why;
  }
  if (auto e = readPrnFile(console.machine().files, path, prices, series)) {
    return platform::quotedValue(fileNameOf(path)) + ": " + std::string(platform::describeError(e));
  }
  return "";
}

std::string dosPathOfHostPath(std::string_view hostPath) {
  if (hostPath.empty() || hostPath.find('\\') != std::string_view::npos) return "";
  // A relative path is kept from being read as "C:name" or the like.
  std::string dos = hostPath.front() == '/' ? "C:" : ".\\";
  for (char c : hostPath) dos += c == '/' ? '\\' : c;
  return dos;
}

std::string unreadableBecause(const platform::DriveTable& drives, std::string_view dosPath) {
  std::string hostPath;
  if (auto e = drives.resolve(dosPath, hostPath)) return std::string(platform::describeError(e));
  struct stat info;
  // stat follows symbolic links, so a link to a regular file is accepted.
  if (::stat(hostPath.c_str(), &info) != 0) {
    return std::string(platform::describeError(platform::errorNumberFromErrno(errno)));
  }
  return S_ISREG(info.st_mode) ? "" : "not a regular file";
}

std::string fileNameOf(std::string_view dosPath) {
  // Cuts after the last "\" or ":": both "C:IBM.PRN" and "C:\X\IBM.PRN" give "IBM.PRN".
  const auto slash = dosPath.find_last_of("\\:");
  return std::string(slash == std::string_view::npos ? dosPath : dosPath.substr(slash + 1));
}

}  // namespace pf::chart
