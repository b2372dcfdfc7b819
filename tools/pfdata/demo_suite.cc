#include "tools/pfdata/demo_suite.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "console/screen_image.h"
#include "platform/host_files.h"
#include "platform/quoted_value.h"
#include "recordmanager/open_record_writer.h"
#include "tools/pfdata/demo_history.h"

namespace pf::pfdata {

namespace fs = std::filesystem;
using recordmanager::kPositionFields;
using recordmanager::placeOf;
using recordmanager::RecordLayout;

std::string demoConfig(const std::string& chartsDir) {
  if (chartsDir.find_first_of(",\r\n") != std::string::npos) return {};
  std::string dosPath = chartsDir;
  for (char& c : dosPath) c = c == '/' ? '\\' : c;
  return "PORTFOLIO SUITE DEMO\r\nDEMO USER\r\n1.0\r\nC\r\n" + dosPath + "\r\n";
}

namespace {

constexpr const char* kDataFiles[] = {"CONFIG.DAT", "PORT.DAT", "HISTORY.DAT"};
constexpr const char* kScreenImages[] = {"STOCK11.SCR", "KVRFILES.SCR", "PFMENU.SCR"};

// Why no demo suite may be made in `root`: the first of the suite's
// names at which anything is (a symbolic link, even one to nothing,
// included), or empty.
std::string suiteFileIn(const fs::path& root) {
  for (const auto* names : {&kDataFiles, &kScreenImages}) {
    for (const char* name : *names) {
      const fs::path path = root / name;
      struct stat info;
      if (::lstat(path.c_str(), &info) == 0)
        return platform::quotedPath(path.string()) + " already exists";
      if (errno != ENOENT && errno != ENOTDIR)
        return "cannot look for " + platform::quotedPath(path.string()) + ": " +
               std::strerror(errno);
    }
  }
  return {};
}

// Makes the new record file `path`; it is linked into place whole and
// never replaces anything.
bool writeRecordFile(const fs::path& path, const RecordLayout& layout,
                     const std::vector<std::string>& records, std::string& error) {
  auto writer = recordmanager::openRecordWriter(path.string(), layout, error,
                                                recordmanager::WriteTarget::kNewFileOnly);
  if (!writer) return false;
  for (const std::string& record : records) {
    if (!writer->add(record, error)) return false;
  }
  return writer->commit(error);
}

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

// Why the screen image `from` could not be copied to `to`, or empty.
std::string copyScreen(const fs::path& from, const fs::path& to) {
  std::string image;
  bool whole = false;
  switch (
      platform::readRegularFile(from.string(), console::kScreenImageFileMaximum, image, whole)) {
    case platform::FileRead::kRead:
      break;
    case platform::FileRead::kNotRegularFile:
      return "it is not a regular file";
    case platform::FileRead::kFailed:
      return std::strerror(errno);
  }
  if (!whole) return "it is larger than any screen image";
  int error = platform::createFile(to.string(), image);
  return error == 0 ? std::string() : std::strerror(error);
}

void copyScreens(const fs::path& from, const fs::path& to, std::string& warnings) {
  for (const char* name : kScreenImages) {
    if (std::string why = copyScreen(from / name, to / name); !why.empty())
      warnings += "screen image " + platform::quotedPath((from / name).string()) +
                  " not copied: " + why + "\n";
  }
}

}  // namespace

std::string screenImageDirectory(const std::string& programDir) {
  const fs::path installed = fs::path(programDir) / ".." / "share" / "pfsuite";
  std::error_code ignored;
  if (!fs::exists(fs::path(programDir) / "STOCK11.SCR", ignored) &&
      fs::exists(installed / "STOCK11.SCR", ignored)) {
    return installed.lexically_normal().string();
  }
  return programDir;
}

bool makeDemoSuite(const std::string& dir, const std::string& screensDir, std::string& warnings,
                   std::string& error) {
  std::error_code failed;
  const fs::path root = fs::absolute(dir, failed).lexically_normal();
  if (std::string why = suiteFileIn(root); !why.empty()) {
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
  if (int failure = platform::createFile((root / "CONFIG.DAT").string(), config)) {
    error = "cannot write " + platform::quotedPath((root / "CONFIG.DAT").string()) + ": " +
            std::strerror(failure);
    return false;
  }
  if (!writeRecordFile(root / "PORT.DAT", recordmanager::positionsLayout(), positionRecords(),
                       error) ||
      !writeRecordFile(root / "HISTORY.DAT", recordmanager::historyLayout(), demoHistory(),
                       error)) {
    return false;
  }
  copyScreens(screensDir, root, warnings);
  return true;
}

}  // namespace pf::pfdata
