/*
 * Implements the price and delete commands of pfdata on a suite's existing record files. price
 * turns its arguments into a two-line quote file, with column names that follow the arguments, and
 * passes it to importCsv with the symbol as the quote symbol, so one day's record goes through the
 * same checks and replacement as an import. delete builds a key from the symbol, with the stored
 * date appended when one is given, removes that key's records through a record writer and commits.
 * Both commands check first that the file exists.
 */
#include "tools/pfdata/day_commands.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/quoted_value.h"
#include "recordmanager/open_record_writer.h"
#include "recordmanager/record_layout.h"
#include "tools/pfdata/record_dump.h"

namespace pf::pfdata {

namespace {

constexpr std::size_t kSymbolWidth = 7;

// Why `path` cannot be changed by these commands: they change a suite's
// files and never make one.
bool existingFile(const std::string& path, std::string& error) {
  struct stat info;
  // Any success of stat counts, whatever kind of file the path names.
  if (::stat(path.c_str(), &info) == 0) return true;
  // A missing file gets advice to run the command in a suite's directory, and any other stat
  // failure reports errno's text.
  error = errno == ENOENT
              ? "there is no " + platform::quotedPath(path) +
                    " here: run this in a suite's directory (pfdata init DIR makes one)"
              : "cannot look at " + platform::quotedPath(path) + ": " + std::strerror(errno);
  return false;
}

bool symbolField(const std::string& symbol, std::string& bytes, std::string& error) {
  // An empty symbol, or one made only of spaces, is refused before the width check.
  if (symbol.find_first_not_of(' ') == std::string::npos) {
    error = "SYMBOL is blank";
    return false;
  }
  if (fieldBytes(symbol, kSymbolWidth, bytes, error)) return true;
  error = "SYMBOL: " + error;
  return false;
}

}  // namespace

std::string todayDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[48];
  // tm_mon counts from 0 and tm_year from 1900, so for example tm_mon 0 prints as 01.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  return text;
}

bool putDayPrice(const std::string& historyPath, const std::vector<std::string>& arguments,
                 const std::string& today, ImportResult& result, bool& usage, std::string& error) {
  usage = false;
  std::size_t at = 1;
  // The second argument counts as the date only when it holds a dash. For price SYM 12 3/8 there
  // is no dash, so at stays 1 and values is 1.
  const bool dated = arguments.size() > 1 && arguments[1].find('-') != std::string::npos;
  at += dated ? 1 : 0;
  // The guard covers empty arguments, where at is 1 and the size is 0. For SYM 10 11, values is 2,
  // which is refused.
  const std::size_t values = arguments.size() < at ? 0 : arguments.size() - at;
  if (arguments.empty() || (values != 1 && values != 3 && values != 4)) {
    usage = true;
    error = "price takes SYMBOL [DATE] CLOSE [HIGH LOW [VOLUME]]";
    return false;
  }
  std::string symbol;
  if (!symbolField(arguments[0], symbol, error) || !existingFile(historyPath, error)) return false;
  // One line of a quote file, whose column names name the arguments in
  // messages.
  static const char* const kNames[] = {"CLOSE", "HIGH", "LOW", "VOLUME"};
  // Only the values that were given become columns, so a close alone makes the header DATE,CLOSE.
  std::string header = "DATE", line = csvField(dated ? arguments[1] : today);
  for (std::size_t i = 0; i < values; ++i) {
    header += std::string(",") + kNames[i];
    line += "," + csvField(arguments[at + i]);
  }
  // The symbol goes in as the quote symbol because the line has no symbol column.
  if (!importCsv(historyPath, recordmanager::historyLayout(), header + "\n" + line + "\n",
                 arguments[0], result, error)) {
    // The arguments are no CSV: their messages name the argument alone.
    if (error.starts_with("line 2, field ")) error.erase(0, 14);
    return false;
  }
  return true;
}

bool deleteRecords(const std::string& historyPath, const std::string& positionsPath,
                   const std::vector<std::string>& arguments, std::size_t& removed, bool& usage,
                   std::string& error) {
  const bool history = !arguments.empty() && arguments[0] == "history";
  const bool position = !arguments.empty() && arguments[0] == "position";
  // usage is false only for history with SYMBOL and an optional DATE (2 or 3 arguments), or for
  // position with exactly SYMBOL.
  usage = !(history && (arguments.size() == 2 || arguments.size() == 3)) &&
          !(position && arguments.size() == 2);
  if (usage) {
    error = "delete takes history SYMBOL [DATE] or position SYMBOL";
    return false;
  }
  std::string key, date;
  if (!symbolField(arguments[1], key, error)) return false;
  // Only history can reach 3 arguments. The stored date is appended to the symbol so that only
  // that day's key matches.
  if (arguments.size() == 3) {
    if (!storedDate(arguments[2], date, error)) {
      error = "DATE: " + error;
      return false;
    }
    key += date;
  }
  const std::string& path = history ? historyPath : positionsPath;
  // The file is checked after the arguments, so a usage error is reported before a missing file
  // is.
  if (!existingFile(path, error)) return false;
  auto writer = recordmanager::openRecordWriter(
      path, history ? recordmanager::historyLayout() : recordmanager::positionsLayout(), error);
  if (!writer ||
      !writer->remove(history ? recordmanager::kHistoryDayKey : recordmanager::kPositionSymbolKey,
                      key, error) ||
      !writer->commit(error)) {
    if (!writer || !writer->added()) error += "; nothing was deleted";
    return false;
  }
  // removed may be 0, and the command still succeeds.
  removed = writer->counts().removed;
  return true;
}

}  // namespace pf::pfdata
