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

std::string demoConfig(const std::string& chartsDir) {
  suite::ConfigurationItems items = suite::newSuiteItems("PORTFOLIO SUITE DEMO", chartsDir);
  items[1] = "DEMO USER";
  return suite::configurationText(items);
}

namespace {

std::vector<std::string> positionRecords() {
  std::vector<std::string> records;
  for (const DemoPosition& position : demoPositions()) {
    std::string record(recordmanager::recordLengthOf(kPositionFields), ' ');
    recordmanager::putField(record, placeOf(kPositionFields, "symbol"), position.symbol);
    recordmanager::putField(record, placeOf(kPositionFields, "kind"), {&position.kind, 1});
    recordmanager::putField(record, placeOf(kPositionFields, "longText"), position.name);
    recordmanager::putField(record, placeOf(kPositionFields, "shortText"), position.holding);
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace

bool makeDemoSuite(const std::string& dir, const std::string& screensDir, std::string& warnings,
                   std::string& error) {
  std::error_code failed;
  const fs::path root = fs::absolute(dir, failed).lexically_normal();
  if (std::string why = suite::suiteFileIn(root.string()); !why.empty()) {
    error = why + "; demo makes a new suite and leaves an existing one alone: nothing was written";
    return false;
  }
  const fs::path charts = root / "charts";
  fs::create_directories(charts, failed);
  if (failed) {
    error = "cannot create " + platform::quotedPath(charts.string()) + ": " + failed.message();
    return false;
  }
  std::string config = demoConfig(charts.string());
  if (config.empty()) {
    error =
        "the path " + platform::quotedPath(charts.string()) + " cannot be written in CONFIG.DAT";
    return false;
  }
  const fs::path configPath = root / suite::kConfigurationFile;
  if (int failure = platform::createFile(configPath.string(), config)) {
    error =
        "cannot write " + platform::quotedPath(configPath.string()) + ": " + std::strerror(failure);
    return false;
  }
  if (!suite::createRecordFile((root / suite::kPositionsFile).string(),
                               recordmanager::positionsLayout(), positionRecords(), error) ||
      !suite::createRecordFile((root / suite::kHistoryFile).string(),
                               recordmanager::historyLayout(), demoHistory(), error)) {
    return false;
  }
  suite::copyMissingScreenImages(screensDir, root.string(), warnings);
  return true;
}

}  // namespace pf::pfdata
