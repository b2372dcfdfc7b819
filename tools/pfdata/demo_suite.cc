/*
 * Creates new suite directories for the demo and init commands. Both public functions call
 * makeSuite with their own title, user, records and command name. makeSuite first refuses if
 * suiteFileIn reports something at a suite file name. It then creates the charts directory and
 * writes CONFIG.DAT, then PORT.DAT and HISTORY.DAT, and finally copies the screen images.
 * positionRecords turns the demo table into fixed-width position records.
 */
#include "tools/pfdata/demo_suite.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/host_files.h"
#include "platform/quoted_value.h"
#include "suite/new_suite.h"
#include "suite/suite_files.h"
#include "tools/pfdata/demo_history.h"

namespace pf::pfdata {

namespace fs = std::filesystem;
using recordmanager::kPositionFields;
using recordmanager::placeOf;
using recordmanager::RecordLayout;

namespace {

std::vector<std::string> positionRecords() {
  std::vector<std::string> records;
  for (const DemoPosition& position : demoPositions()) {
    std::string record(recordmanager::recordLengthOf(kPositionFields), ' ');
    recordmanager::putField(record, placeOf(kPositionFields, "symbol"), position.symbol);
    // The kind is a single character, so it is passed as a one-byte view rather than as a C
    // string.
    recordmanager::putField(record, placeOf(kPositionFields, "kind"), {&position.kind, 1});
    recordmanager::putField(record, placeOf(kPositionFields, "longText"), position.name);
    recordmanager::putField(record, placeOf(kPositionFields, "shortText"), position.holding);
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace

namespace {

// Makes a suite in `dir` called `title`, of `user`, with these records;
// `command` names the command in the refusal.
bool makeSuite(const std::string& dir, const std::string& screensDir, const std::string& title,
               const std::string& user, const std::vector<std::string>& positions,
               const std::vector<std::string>& history, const char* command, std::string& warnings,
               std::string& error) {
  std::error_code failed;
  // Made absolute and normalised, so that messages and the export path in CONFIG.DAT name the full
  // directory without "." or "..".
  const fs::path root = fs::absolute(dir, failed).lexically_normal();
  // Checked before anything is created, so that a refusal writes nothing; the reason is followed
  // by the command name, as in the test's "init makes a new suite".
  if (std::string why = suite::suiteFileIn(root.string()); !why.empty()) {
    error = why + "; " + command +
            " makes a new suite and leaves an existing one alone: nothing was written";
    return false;
  }
  const fs::path charts = root / "charts";
  // Succeeds as well when charts already exists as a directory.
  fs::create_directories(charts, failed);
  if (failed) {
    error = "cannot create " + platform::quotedPath(charts.string()) + ": " + failed.message();
    return false;
  }
  suite::ConfigurationItems items = suite::newSuiteItems(title, charts.string());
  // Item 1 is the user line, which the empty suite writes as USER.
  items[1] = user;
  const std::string config = suite::configurationText(items);
  // An empty text means that the charts path cannot be written into CONFIG.DAT.
  if (config.empty()) {
    error =
        "the path " + platform::quotedPath(charts.string()) + " cannot be written in CONFIG.DAT";
    return false;
  }
  const fs::path configPath = root / suite::kConfigurationFile;
  // createFile returns a nonzero errno value on failure, which strerror turns into text.
  if (int failure = platform::createFile(configPath.string(), config)) {
    error =
        "cannot write " + platform::quotedPath(configPath.string()) + ": " + std::strerror(failure);
    return false;
  }
  // createRecordFile sets `error` itself when it fails; the history file is only attempted once
  // the positions file is made.
  if (!suite::createRecordFile((root / suite::kPositionsFile).string(),
                               recordmanager::positionsLayout(), positions, error) ||
      !suite::createRecordFile((root / suite::kHistoryFile).string(),
                               recordmanager::historyLayout(), history, error)) {
    return false;
  }
  // A missing image only adds to `warnings` and does not fail the run.
  suite::copyMissingScreenImages(screensDir, root.string(), warnings);
  return true;
}

}  // namespace

bool makeDemoSuite(const std::string& dir, const std::string& screensDir, std::string& warnings,
                   std::string& error) {
  // The demo table supplies the positions, and demoHistory supplies a record per weekday for each
  // priced position.
  return makeSuite(dir, screensDir, "PORTFOLIO SUITE DEMO", "DEMO USER", positionRecords(),
                   demoHistory(), "demo", warnings, error);
}

bool makeEmptySuite(const std::string& dir, const std::string& screensDir, std::string& warnings,
                    std::string& error) {
  // No records, so both record files are made empty.
  return makeSuite(dir, screensDir, "PORTFOLIO SUITE", "USER", {}, {}, "init", warnings, error);
}

}  // namespace pf::pfdata
